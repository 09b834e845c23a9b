#pragma once

#include <array>

#include "level/GameMode.h"

/// The names the menus show for the game modes.
///
/// The four normal modes in index order 0 to 3: the tiles' names.
inline constexpr std::array<const char*, GameMode::normalCount> kNormalModeNames = {"classic", "termination",
                                                                                    "expansion", "go round"};

/// The name of `category` for the grid's header: the normal names for 0 to 3,
/// the same with " expert" for 16 to 19, and "classic" for any other value.
inline constexpr const char* categoryName(int category) {
  constexpr std::array<const char*, GameMode::normalCount> expertNames = {
      "classic expert", "termination expert", "expansion expert", "go round expert"};
  if (GameMode::isNormal(category)) return kNormalModeNames[static_cast<std::size_t>(category)];
  if (category >= GameMode::classicExpert && category <= GameMode::goRoundExpert) {
    return expertNames[static_cast<std::size_t>(category - GameMode::classicExpert)];
  }
  return kNormalModeNames[0];
}

/// The name of the normal mode that opens expert `category` (16 to 19):
/// "termination", "expansion" or "go round" for 17 to 19, "classic" otherwise.
inline constexpr const char* normalModeNameOfExpert(int category) {
  if (category > GameMode::classicExpert && category <= GameMode::goRoundExpert) {
    return kNormalModeNames[static_cast<std::size_t>(category - GameMode::classicExpert)];
  }
  return kNormalModeNames[0];
}
