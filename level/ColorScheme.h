#pragma once

#include <array>
#include <cstddef>

#include "engine/base/Color.h"

/// The six colours a map is painted with, in slot order.
struct ColorScheme {
  /// Number of built-in schemes; records 8 to 11 belong to the expert modes,
  /// record 0 is the fallback.
  static constexpr std::size_t builtinCount = 16;

  /// The built-in scheme table, in table order.
  static const std::array<ColorScheme, builtinCount>& builtinSchemes();
  /// The colours of the title and menu screens.
  static ColorScheme builtinMenuColors();

  bool operator==(const ColorScheme&) const = default;

  engine::Color3B background;  // the game scene's clear colour when the map names none
  engine::Color3B ball;        // balls, their effects and the centre target (darkened)
  engine::Color3B button;      // HUD buttons, bands and the game-over box
  engine::Color3B shellType1;  // segments of code 1 and of undefined codes; HUD title and icons
  engine::Color3B shellType0;  // segments of code 0; most labels
  engine::Color3B shellType2;  // segments of code 2
};
