#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "level/GameMapLine.h"
#include "level/GameMapRing.h"
#include "level/RefList.h"

/// Mode bits of GameMap::flags, from the letters r, t, e, c, a of the map's
/// "flags" attribute. Bit 0x01 is never set.
inline constexpr std::uint32_t FlagRevert = 0x02;
inline constexpr std::uint32_t FlagTermination = 0x04;
inline constexpr std::uint32_t FlagExpansion = 0x08;
inline constexpr std::uint32_t FlagColor = 0x10;
inline constexpr std::uint32_t FlagGoRound = 0x20;

/// One level.
class GameMap : public engine::Ref {
public:
  GameMap() = default;

  /// The flag bits of a "flags" text: each letter r, t, e, c, a sets its bit,
  /// letters may repeat and come in any order, every other character is ignored.
  static std::uint32_t flagsFromLetters(const std::string& letters);
  /// The store key of this map's done flag: "com.zup.yulox.d." + name.
  [[nodiscard]] std::string doneKey() const;

  void addColorBall(int code);

  /// True when the map has been cleared. Reads the store on the first call
  /// only; the answer is cached in `doneState`.
  bool isDone();
  /// Marks the map as cleared in the store, once: a map already known done
  /// writes nothing.
  void done();

  int doneState = -1;        // cache of the stored flag: -1 not read yet, 0 not done, 1 done
  float rotateSpeed = 1.0f;  // launcher turn-time factor: x radialSpeed = seconds per turn; sign = direction
  int globalIndex = 0;       // position in MapReader::maps
  std::string name;          // keys the stored progress: unique, never changed between releases
  std::vector<int> colorBalls;   // colour codes (bit 0x40 set) of the balls of a colour map
  RefList<GameMapRing> rings;    // in file order; a colour ring joins when its "cshell" closes
  RefList<GameMapLine> lines;    // in file order
  std::uint32_t flags = 0;       // Flag* bits
  int backgroundColorCode = -1;  // 0-based colour list index of the background; -1 = the scheme's
  int centerColorCode = -1;      // 0-based colour list index a ball needs at the centre; -1 = none

protected:
  ~GameMap() override = default;
};
