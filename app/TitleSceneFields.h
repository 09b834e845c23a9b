#pragma once

/// Registers the driver's state fields of the title scene (published in the
/// README's driver section):
///   "pageState"          0 main page, 1 game-mode menu, 2 level grid
///   "soundOn"            the level database's sound switch
///   "soundButton"        "on" or "off": the sound button that shows
///   "selectedWorld", "selectedCategory", "selectedDifficulty"
///   "header"             the top bar's text
///   "menusEnabled"       {"start","mainButtons","back","modeToggle","category"}:
///                        true or false, null for a menu not built yet
///   "startUp"            {"checkNetState","callRealGame"}: how often the boot
///                        scene's steps have run in this process
void registerTitleSceneFields();
