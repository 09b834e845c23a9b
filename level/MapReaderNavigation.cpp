// Selection of a world, mode and map, and the moves between maps.
#include <cassert>

#include "level/MapReader.h"

void MapReader::selectWorld(int index) {
  assert(index >= 0 && static_cast<std::size_t>(index) < worlds.size() && "selectWorld: no such world");
  if (index < 0 || static_cast<std::size_t>(index) >= worlds.size()) return;
  selectedWorld = index;
  const GameWorld& world = *worlds[static_cast<std::size_t>(index)];
  radialSpeed = world.radialSpeed;
  startRadius = world.startRadius;
  shellDistance = world.shellDistance;
  centerRadius = world.centerRadius;
  colorCodes = world.colorCodes;
}

void MapReader::selectDifficulty(int difficulty) {
  selectedDifficulty = difficulty;
}

void MapReader::selectSubmap(int position) {
  selectedSubmap = position;
}

int MapReader::mapIDInWorld() const {
  if (selectedWorld == -1 || selectedCategory == -1 || selectedSubmap == -1) return -1;
  const GameWorld* world = getSelectedWorld();
  if (world == nullptr) return -1;
  const std::vector<int>& list = world->categoryMaps[GameMode::listIndex(selectedCategory)];
  if (selectedSubmap < 0 || static_cast<std::size_t>(selectedSubmap) >= list.size()) return -1;
  return list[static_cast<std::size_t>(selectedSubmap)];
}

int MapReader::nextMapIDInWorld() {
  if (selectedWorld == -1 || selectedCategory == -1 || selectedSubmap == -1) return -1;
  const GameWorld* world = getSelectedWorld();
  if (world == nullptr) return -1;
  const int done = world->countDoneForCategory(selectedCategory);
  const int next = selectedSubmap + 1;
  for (const engine::RefPtr<CategorySeperator>& seperator : world->getSeperators(selectedCategory)) {
    // The next map lies behind a section the player has not unlocked yet.
    if (seperator->value <= next && seperator->need > done) return -1;
  }
  selectedSubmap = next;
  return mapIDInWorld();
}

int MapReader::getShellDistance() const {
  const GameMap* map = mapAt(currentMapIndex);
  if (map == nullptr) return shellDistance;
  const std::size_t rings = map->rings.size();
  // The rings never spread over more than five ring distances (three on
  // go-round maps), computed in single precision and cut toward zero.
  const auto squeezed = [&](float span) {
    return static_cast<int>(span / static_cast<float>(rings) * static_cast<float>(shellDistance));
  };
  if ((map->flags & FlagGoRound) != 0 && rings > 3) return squeezed(3.0f);
  if (rings <= 5) return shellDistance;
  return squeezed(5.0f);
}
