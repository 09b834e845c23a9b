#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class GameMap;

namespace app {

/// A plan of an earlier solver run for one map: what `--hints` gives the
/// solver to replay before it searches.
struct MapHint {
  std::vector<int> frames;  // the plan's taps from the map's first playable frame (the JSON's "frames")
  std::string digest;       // the map's digest in that run; "" when the document has none
};

/// Hints by map name.
using SolverHints = std::map<std::string, MapHint>;

/// What became of a map's hint in this run.
struct HintUse {
  bool cleared = false;     // its plan cleared the map (else the map was searched anew)
  bool mapChanged = false;  // the map's digest is not the hint's
};

/// The digest of what a map plays like: its flags, launcher turn, centre
/// colour, colour balls, rings and lines, as 16 hex digits. Its name, list
/// and background do not count. The same map content gives the same digest in
/// every run and on every machine.
[[nodiscard]] std::string mapDigest(const GameMap& map);

/// The hints of an earlier `yulox --solve --json` document at `path`: every
/// map it answers clearable, with its frames and digest (a name given twice:
/// the first). nullopt with `error` set when the file cannot be read or is not
/// such a document.
[[nodiscard]] std::optional<SolverHints> readHints(const std::string& path, std::string& error);

}  // namespace app
