/*
 * Keeps both flags in one function-local static object, so reading them touches memory only, while
 * load and the setters go to the key-value store. Each setter changes the flag first and drops the
 * result of the write.
 */
#include "common/PlayerOptions.h"

#include "engine/platform/KeyValueStore.h"

PlayerOptions& PlayerOptions::current() {
  static PlayerOptions options;
  return options;
}

void PlayerOptions::load() {
  const engine::KeyValueStore& store = engine::KeyValueStore::instance();
  colourPatterns_ = store.getBoolForKey(kColourPatternsKey, false);
  reducedMotion_ = store.getBoolForKey(kReducedMotionKey, false);
}

void PlayerOptions::reset() {
  colourPatterns_ = false;
  reducedMotion_ = false;
}

void PlayerOptions::setColourPatterns(bool on) {
  colourPatterns_ = on;
  (void)engine::KeyValueStore::instance().setBoolForKey(kColourPatternsKey, on);
}

void PlayerOptions::setReducedMotion(bool on) {
  reducedMotion_ = on;
  (void)engine::KeyValueStore::instance().setBoolForKey(kReducedMotionKey, on);
}
