#pragma once

#include "engine/base/Geometry.h"

// The game's screen: its design resolution, its font, and the visible area
// both scenes lay themselves out in.

/// The design resolution (points): 960 wide, 1706 high. The scenes scale their
/// interface by visible height / kDesignHeight.
inline constexpr float kDesignWidth = 960.0f;
inline constexpr float kDesignHeight = 1706.0f;

/// The one font of the game's texts, a path in the assets folder.
inline constexpr const char* kGameFont = "fonts/circula.ttf";

/// The director's visible size (design points).
[[nodiscard]] engine::Size visibleSize();
/// The director's visible origin (design points).
[[nodiscard]] engine::Vec2 visibleOrigin();
