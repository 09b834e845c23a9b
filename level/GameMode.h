#pragma once

#include <cstddef>

/// Game modes (categories). The values are fixed and not contiguous: the four
/// normal modes 0 to 3 and their expert variants 16 to 19; 4 to 15 name no mode.
struct GameMode {
  static constexpr int classic = 0;
  static constexpr int termination = 1;
  static constexpr int expansion = 2;
  static constexpr int goRound = 3;
  static constexpr int classicExpert = 16;
  static constexpr int terminationExpert = 17;
  static constexpr int expansionExpert = 18;
  static constexpr int goRoundExpert = 19;

  /// Number of map lists of a world, one per mode.
  static constexpr std::size_t listCount = 8;
  /// Number of separator lists of a world, one per normal mode.
  static constexpr std::size_t normalCount = 4;
  /// The eight modes in list order.
  static constexpr int all[listCount] = {classic,       termination,       expansion,       goRound,
                                         classicExpert, terminationExpert, expansionExpert, goRoundExpert};

  /// Done maps of a normal mode (in a world) that open its expert variant.
  static constexpr int expertOpeningCount = 25;

  /// True for the normal modes 0 to 3, the only ones with separators.
  static constexpr bool isNormal(int mode) { return mode >= classic && mode <= goRound; }
  /// Position of `mode` among a world's map lists (0 to 7); a value that names
  /// no mode gives the classic list.
  static constexpr std::size_t listIndex(int mode) {
    if (isNormal(mode)) return static_cast<std::size_t>(mode);
    if (mode >= classicExpert && mode <= goRoundExpert)
      return static_cast<std::size_t>(mode - classicExpert) + 4;
    return 0;
  }
};

/// Difficulty codes. Only stored: no list of the level database depends on them.
struct Difficulty {
  static constexpr int easy = 0;
  static constexpr int normal = 1;
  static constexpr int hard = 2;
};
