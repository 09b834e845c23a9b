#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Solver.h"
#include "app/SolverHints.h"

namespace app {

/// One map of a solver run: where it is and what the search found.
struct SolvedMap {
  std::string name;
  int category = 0;    // game mode
  int position = 0;    // 0-based list position in world 0
  std::string digest;  // mapDigest of the map
  MapAnswer answer;
  std::optional<HintUse> hint;        // what became of its hint; none when --hints gave it none
  std::optional<std::string> script;  // the proof, for a cleared map that can be opened from a fresh store
};

/// The line a child process prints for one map (--solve-records), and its
/// reading back: "map NAME-LENGTH NAME CLEARABLE UNLOCK CLEAR TAPS... / FIGURES... / HINT / NOTE".
[[nodiscard]] std::string toRecord(const SolvedMap& map);
[[nodiscard]] std::optional<SolvedMap> fromRecord(const std::string& line);

/// One text line for a map: "c003 (classic 3): clearable in 4 shots, ...".
[[nodiscard]] std::string textLine(const SolvedMap& map);
/// The one JSON document of a run: {"file", "maps": [...]}.
[[nodiscard]] std::string jsonDocument(const std::string& file, const std::vector<SolvedMap>& maps);

/// What the proof of a map plays before it: the maps that must be done first
/// to open its slot on a fresh store, in the order the proof clears them.
struct ProofStep {
  const SolvedMap* map = nullptr;
  bool toTitle = false;  // clearing it sends the game back to the title by itself
};

/// The proof of `target`: a driver script that starts the game, gives the
/// desktop's host answers, clears each of `before` through the title with
/// `play` and then clears `target`. `playOffset` is the number of frames
/// between the scene start of a solver run and the frame after `play` at which
/// the same moment comes (the loading frame and the fade). `file` names the
/// level file in the script's heading.
[[nodiscard]] std::string proofScript(const std::string& file, const std::vector<ProofStep>& before,
                                      const SolvedMap& target, int playOffset);

}  // namespace app
