#include "menu/TitleMenu.h"

// The moves between the title scene's pages: filled by the pages' work.
// Until then every move does nothing.

void TitleMenu::enterSubmenu() {}

void TitleMenu::showCategoryMenu() {}

void TitleMenu::showLevelMenu() {}

void TitleMenu::createLevelMenu() {}

void TitleMenu::menuBackPressed() {}

void TitleMenu::showMainPage() {}
