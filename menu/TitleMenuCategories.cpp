#include "menu/TitleMenu.h"

// The game-mode menu and the normal/hardcore strip: filled by the pages' work.
// Until then the tiles are not built and the strip does nothing.

void TitleMenu::createCategoryMenu() {}

engine::MenuItem* TitleMenu::getCategoryItem(const std::string&, int, int, int) { return nullptr; }

engine::Node* TitleMenu::getIconNode(int) { return nullptr; }

void TitleMenu::slideCategoryTilesOut() {}

void TitleMenu::slideCategoryTilesIn() {}

void TitleMenu::selectCategory(int) {}

void TitleMenu::hcModeSelected(bool) {}
