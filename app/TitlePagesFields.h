#pragma once

namespace app {
class JsonWriter;
}
class TitleMenu;

/// Writes the driver's state fields of the title scene's pages (the game-mode
/// menu, the level grid and the frame's moves between them), after the title
/// scene's own fields. Published in the README's driver section:
///   "topBarY", "backButtonX", "mainButtonsY"   where the frame's nodes stand
///   "panel"        {"scaleY", "color": [r, g, b]}: the bottom panel
///   "modesTitle"   {"visible", "y"}, null before the game-mode menu is built
///   "selectedSubmap"  the level database's selected list position
///   "tiles"        {"visible", "enabled", "items": [{"tag", "name", "percent",
///                  "count", "x", "y"}]}, null before it is built
///   "strip"        {"y", "highlighted": "normal", "hardcore" or null}
///   "grid"         null before the level grid is built, else {"visible",
///                  "offsetY" (the content's scroll position), "contentHeight",
///                  "expertLocked", "expertMessage" (text or null),
///                  "headings": [{"name", "note" (text or null), "x", "y"}],
///                  "states": one letter per slot in tag order: d done,
///                  o open, l locked, - hidden,
///                  "slots": [{"n" (its number), "x", "y" (centre in the
///                  content), "state" ("done", "open", "locked"), "visible",
///                  "color": [r, g, b]}]}
///   "sounds"       the sounds started since the last state line, in order
///   "loading"      the loading overlay's text, or null when it is not shown
/// Positions are design points rounded to 0.01.
void writeTitlePagesFields(const TitleMenu& title, app::JsonWriter& json);
