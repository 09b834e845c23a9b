#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/SolverStage.h"

namespace app {

/// What was learnt about one tap of a plan: every frame tried for it, from
/// the first frame at which a shot was taken again, and what a tap there did.
struct ShotScan {
  enum Effect : char {
    Kills = 'k',     // a deadly hit (or a wrong colour): the game-over box
    Nothing = 'n',   // no shot, or a shot that left as much to do
    Progress = 'p',  // something broke, weakened, opened or expanded
    Clears = 'c',    // the map was cleared
  };
  int firstFrame = 0;           // the frame of effects[0]
  int chosenFrame = 0;          // the plan's tap
  std::vector<Effect> effects;  // one per frame tried, in frame order (a gap in a strided stretch is Nothing)
  std::vector<bool> tried;      // effects[i] was run (false: skipped by the stride)
};

/// The difficulty of a found plan.
struct Difficulty {
  int shots = 0;
  int narrowestWindowFrames = 0;  // the shortest run of working frames around a tap of the plan
  double narrowestWindowMs = 0.0;
  double precisionBits = 0.0;    // sum over taps of log2(frames tried / frames that work)
  double lowestSafeShare = 0.0;  // the lowest share, over taps, of tried frames that do not kill
  double blindClearShare = 0.0;  // share of start moments from which taps every 0.15 s clear the map
};

/// The answer for one map.
struct MapAnswer {
  std::optional<bool> clearable;  // true: `taps` clear it; false: no progress is possible; none: undecided
  std::vector<int> taps;          // frames of the scene (see SolverStage) of the plan's taps
  int unlockFrame = 0;            // the first frame after which a shot is taken
  int clearFrame = 0;             // the frame in which the plan's clear was stored
  std::vector<ShotScan> scans;    // one per tap
  std::optional<Difficulty> difficulty;
  std::string note;  // why it is false or undecided
};

/// Limits of the search of one map.
struct SolverLimits {
  double budgetSeconds = 60.0;  // wall-clock seconds; then the answer is undecided
  int beamWidth = 4;            // plans kept after each tap
  int window = 120;             // frames tried one by one for each tap (2 s)
  int horizon = 1800;           // frames after which a tap that makes no progress is given up (30 s)
  int stride = 2;               // beyond the window, every stride-th frame is tried (quick search)
  int figureWindow = 60;        // frames tried one by one for each tap's difficulty figures (1 s)
  bool figures = true;          // false: a found plan gets no difficulty figures
  int maxShots = 400;           // a plan longer than this is given up
};

/// Searches tap timings that clear the map at list `position` of mode
/// `category` with the real game scene (SolverStage, which must be set up).
///
/// A beam search over plans: each plan is replayed from the start of the map
/// with one more tap at every frame of a window after the plan's last ball came
/// to rest (then at every `stride`-th frame up to the horizon, when nothing in
/// the window worked); taps that kill or leave as much to do are dropped; the
/// rest are grouped by what is left (their MapProgress, the earliest kept),
/// and the `beamWidth` with least left go on. A tap that clears ends the
/// search. The quick pass stops a window once `beamWidth` states are found;
/// when it finds no clear, a thorough pass tries every frame of the horizon
/// with a beam four times as wide. The answer is false only when that pass
/// followed every plan (none merged with another of the same state or left
/// out of the beam, but plans with no ball left) and each ended where no ball
/// is left or where every moment of the horizon kills. Otherwise a last quick
/// pass keeps, of plans that leave the same, the latest, in a beam twice as
/// wide; when it finds no clear either, or the budget ran out, the answer is
/// undecided. With the environment
/// variable YULOX_SOLVER_TRACE set, each step of the beam and each dead end is
/// printed on standard error.
[[nodiscard]] MapAnswer solveMap(int category, int position, const SolverLimits& limits);

/// The answer for a given plan: `frames` are its taps counted from the map's
/// first playable frame (1 = the first frame a shot can leave in), as a JSON
/// document's "frames". Clearable with those taps when each comes after the
/// ball before it came to rest and the last one clears the map; nullopt when
/// the plan does not clear it so. The scans hold each tap's first frame, so
/// that measureDifficulty gives the figures it gives for the same plan found
/// by solveMap.
[[nodiscard]] std::optional<MapAnswer> replayPlan(int category, int position, const std::vector<int>& frames);

/// Difficulty figures of a found plan (`answer.clearable` true): each tap's
/// first `window` frames (at least up to the plan's tap) are tried one by one
/// after the plan's earlier taps; then the blind-tap trials.
[[nodiscard]] Difficulty measureDifficulty(int category, int position, const MapAnswer& answer, int window);

}  // namespace app
