#pragma once

// What the title scene's units share: its font, its orange, and the way they
// make images from the sprite sheets. Private to menu/.

#include <string>

#include "common/Screen.h"
#include "engine/base/Color.h"
#include "engine/scene/Node.h"

/// Every label of the title scene uses this font.
inline constexpr const char* kTitleFont = kGameFont;
/// The orange of the back button, the strip and the tiles' highlights.
inline constexpr engine::Color3B kTitleOrange{245, 172, 32};
/// The panel's colour under the level grid: what the grid's texts stand on.
inline constexpr engine::Color3B kGridBackground{242, 238, 227};

/// The sprite of frame `name` (anchor at its centre). When the frame is
/// missing (its sheet did not load, which was reported then) an empty node
/// of no size stands in, without a message of its own, so the page still
/// builds and the game goes on. Autoreleased.
engine::Node* titleSprite(const std::string& name);

/// Tags of the page motions, one for each thing a motion changes. A page move
/// stops the motion of a tag that an earlier move left running before it
/// starts its own, so that the later move decides where each node ends.
enum PageMotion : int {
  kPanelScale = 5401,
  kPanelTint,
  kBarMove,
  kBackButtonMove,
  kHeaderScale,
  kModesTitleMove,
  kMainButtonsMove,
};

/// Runs `action` on `node` as its motion `motion`, in place of the one of the
/// same tag still running; other motions of `node` go on (TitleMenuNavigation.cpp).
void runMotion(engine::Node* node, PageMotion motion, engine::Action* action);
