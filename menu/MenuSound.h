#pragma once

#include "engine/platform/AudioEngine.h"
#include "level/MapReader.h"

/// The menus' click: "buttonpress.mp3" once at volume 1.0, only while the
/// level database's sound switch is on.
inline void playMenuClick() {
  const MapReader* reader = MapReader::getInstance();
  if (reader != nullptr && reader->soundOn) engine::AudioEngine::play2d("buttonpress.mp3");
}
