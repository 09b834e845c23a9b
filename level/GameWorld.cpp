/*
 * Keeps a world's map and separator lists per mode and counts cleared maps by looking each stored
 * index up in the reader.
 */
#include "level/GameWorld.h"

#include "level/MapReader.h"

GameWorld::GameWorld(const MapReader* owner) : reader(owner) {}

void GameWorld::addSeperator(const std::string& name, int value, int need, int theme, int mode) {
  // Also keeps the index below within the four separator lists.
  if (!GameMode::isNormal(mode)) return;
  categorySeperators[static_cast<std::size_t>(mode)].push_back(
      CategorySeperator::create(name, value, need, theme));
}

std::vector<int> GameWorld::getMapsByCategory(int mode) const {
  return categoryMaps[GameMode::listIndex(mode)];
}

RefList<CategorySeperator> GameWorld::getSeperators(int mode) const {
  if (!GameMode::isNormal(mode)) return {};
  return categorySeperators[static_cast<std::size_t>(mode)];
}

int GameWorld::countDoneForMaps(const std::vector<int>& globalIndices) const {
  // The pointer is cleared when the level database is destroyed; the count is then 0.
  if (reader == nullptr) return 0;
  int count = 0;
  for (const int index : globalIndices) {
    GameMap* map = reader->mapAt(index);
    // An index listed twice is counted twice.
    if (map != nullptr && map->isDone()) ++count;
  }
  return count;
}

int GameWorld::countDoneForCategory(int mode) const {
  return countDoneForMaps(categoryMaps[GameMode::listIndex(mode)]);
}
