/*
 * Turns a map's flag letters into mode bits and remembers in the key-value store whether the map
 * was cleared, with doneState as the cache in front of the store.
 */
#include "level/GameMap.h"

#include "engine/platform/KeyValueStore.h"

// The letters "ra" give 0x02 | 0x20 = 0x22; an empty text gives 0.
std::uint32_t GameMap::flagsFromLetters(const std::string& letters) {
  std::uint32_t result = 0;
  for (const char letter : letters) {
    switch (letter) {
      case 'r':
        result |= FlagRevert;
        break;
      case 't':
        result |= FlagTermination;
        break;
      case 'e':
        result |= FlagExpansion;
        break;
      case 'c':
        result |= FlagColor;
        break;
      case 'a':
        result |= FlagGoRound;
        break;
      default:
        break;
    }
  }
  return result;
}

std::string GameMap::doneKey() const {
  return "com.zup.yulox.d." + name;
}

void GameMap::addColorBall(int code) {
  colorBalls.push_back(code);
}

bool GameMap::isDone() {
  if (doneState == -1) doneState = engine::KeyValueStore::instance().getBoolForKey(doneKey()) ? 1 : 0;
  return doneState == 1;
}

void GameMap::done() {
  if (doneState == 1) return;
  engine::KeyValueStore::instance().setBoolForKey(doneKey(), true);
  // Keeps the cache in step, so a later isDone answers without the store.
  doneState = 1;
}
