#pragma once

#include <string>

#include "app/Options.h"

namespace app {

/// `yulox --solve FILE [--map NAME]... [--json] [--jobs N] [--budget SECONDS]`:
/// searches each map of world 0 of the level file FILE (or the named ones) with
/// the game scene (see solveMap), prints one line per map or one JSON
/// document, and for each cleared map a proof script (see proofScript). With
/// --jobs N above 1 the maps are searched by N child processes of the same
/// executable at a time (`--solve FILE --map NAME --solve-records`), whose
/// record lines are merged in map order; the result is the same as with one
/// job. A map whose slot needs other maps done first has those solved too,
/// and its proof clears them first.
///
/// Returns 0 when every map asked for is clearable, 1 when any is not or is
/// undecided, 2 for a file that cannot be read or a map name it lacks.
[[nodiscard]] int runSolve(const Options& options, const std::string& executablePath);

/// `yulox --replay PROOF`: plays the proof script in the game's window at
/// fixed 1/60 s frames, each drawn and held to the wall clock, on a fresh
/// store in a temporary folder unless --data is given. Returns the exit
/// status of the run.
[[nodiscard]] int runReplay(const Options& options, const std::string& executablePath);

}  // namespace app
