/*
 * Turns a mode and list position into a click on the level grid, giving up with a message at the
 * first check that fails. The title scene, the mode and the map list are checked before the grid
 * is built or reloaded; the grid then decides whether the slot is open.
 */
#include "app/PlayCommand.h"

#include <vector>

#include "engine/runtime/Director.h"
#include "level/GameMode.h"
#include "level/GameWorld.h"
#include "level/MapReader.h"
#include "menu/TitleMenu.h"
#include "menu/TitleSubmenu.h"

namespace app {

namespace {

bool namesMode(int category) {
  for (const int mode : GameMode::all) {
    if (mode == category) return true;
  }
  return false;
}

}  // namespace

std::string playLevelSlot(int category, int position) {
  TitleMenu* title = currentTitleMenu;
  // A title that still runs is refused too when its parent is not the director's running scene.
  if (title == nullptr || !title->isRunning() ||
      engine::Director::getInstance().getRunningScene() != title->getParent()) {
    return "play: the title scene is not showing";
  }
  if (!namesMode(category)) return "play: " + std::to_string(category) + " names no game mode";
  MapReader* reader = MapReader::getInstance();
  if (reader == nullptr || reader->worlds.empty()) return "play: no level database";
  reader->selectWorld(0);
  reader->selectedCategory = category;
  const std::vector<int> list = reader->getSelectedWorld()->getMapsByCategory(category);
  // Positions count from 0: with 12 maps, 11 passes and 12 is refused.
  if (position >= static_cast<int>(list.size())) {
    return "play: mode " + std::to_string(category) + " has " + std::to_string(list.size()) +
           " maps, no slot " + std::to_string(position);
  }
  if (title->levelGrid == nullptr) {
    title->createLevelMenu();
    // Off the grid page the grid stays hidden; only its start of a map is used.
    if (title->pageState != 2) title->levelGrid->setVisible(false);
  } else {
    // An existing grid may predate the selection made above, so it is reloaded before its locks
    // are read.
    title->levelGrid->reloadData();
  }
  TitleSubmenu* grid = title->levelGrid;
  if (grid->expertLocked || !grid->isMapDone(position)) {
    return "play: slot " + std::to_string(position) + " of mode " + std::to_string(category) + " is locked";
  }
  grid->menuItemClicked(position);
  return {};
}

}  // namespace app
