/*
 * Reads the sound switch on every call, so a change applies from the next effect.
 */
#include "common/SoundEffects.h"

#include "engine/platform/AudioEngine.h"
#include "level/MapReader.h"

void playSoundEffect(const std::string& name) {
  const MapReader* reader = MapReader::getInstance();
  if (reader == nullptr || !reader->soundOn) return;
  (void)engine::AudioEngine::play2d(name, false, 1.0f);
}
