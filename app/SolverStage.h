#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class HelloWorld;

namespace app {

/// What is left to do on a map, read from the running game scene. Every shot
/// that breaks, weakens or clears something lowers `work`.
struct MapProgress {
  int hitPoints = 0;      // hits the non-deadly segments of rings and lines still take (double = 2)
  int rings = 0;          // rings still in the map node
  int expansions = 0;     // expansion steps still to take (expansion maps), else 0
  int balls = -1;         // waiting balls of colour and go-round maps; -1 on maps that make a ball per shot
  std::vector<int> left;  // what is left, segment by segment: ring, tag and code of each, then the lines'

  /// The sum of what is left; lower is further on.
  [[nodiscard]] int work() const { return hitPoints + rings + expansions; }
  bool operator==(const MapProgress&) const = default;
};

/// How a run of a map ended.
enum class RunEnd {
  Playing,  // stopped at the asked frame, or the last ball came to rest
  Cleared,  // the map was stored as done (the stage-cleared step ran in `frame`)
  Died,     // a deadly hit: the game-over box came up
};

/// One run of a map from the start of its game scene with taps at given
/// frames, stopped at a given frame or when the run is decided.
struct RunResult {
  RunEnd end = RunEnd::Playing;
  int frame = 0;             // frames run (the frame in which the run ended or stopped)
  int unlockFrame = 0;       // the first frame after which shots are taken; 0 when never reached
  int readyFrame = 0;        // after the last tap: the frame after which its ball was at rest and a shot
                             // would be taken again; 0 when that did not happen
  bool shotRefused = false;  // a tap came while shots were refused, or fired no ball
  MapProgress progress;      // what is left at `frame`
};

/// The game scene of one map, run in this process exactly as the game runs
/// it: the real `HelloWorld` at fixed 1/60 s frames on a 1080 x 1920 screen
/// (the headless default), with the desktop host's answers (no banner), an
/// in-memory store, sound off (no sound changes a rule) and rand() and the
/// engine's random engine seeded anew for every run. Each run makes a new
/// scene, so runs do not depend on each other.
///
/// Frames count from the first frame of the scene (frame 1 is the first one
/// run). A tap "at frame f" is a touch down before frame f and its release
/// after it, as the driver's `tap` does, so the shot leaves in frame f.
class SolverStage {
public:
  /// The tap location: low in the field, clear of every button.
  static constexpr engine::Vec2 kTapPoint{480.0f, 400.0f};
  static constexpr int kFramesPerSecond = 60;
  /// Frames a run waits at most for a ball to come to rest.
  static constexpr int kSettleLimit = 600;

  /// Sets up the engine of this process for runs of the level file at `path`
  /// with the game's assets in `assetsFolder`: search paths, screen, sprite
  /// sheets, store, host, level database. Returns "" or a message ("cannot
  /// read ..."). Call once per process, before any run.
  [[nodiscard]] static std::string setUp(const std::string& path, const std::string& assetsFolder);
  /// Ends the scene and the level database (before the process ends).
  static void tearDown();

  /// Runs map `globalIndex` (selected as list `position` of mode `category` in
  /// world 0) with `taps` (ascending frames). The run stops when the map is
  /// cleared or lost, at `stopFrame` (if > 0), or, with `untilSettled`, once
  /// the last tap's ball has come to rest (the map is then still playing).
  [[nodiscard]] static RunResult run(int category, int position, const std::vector<int>& taps, int stopFrame,
                                     bool untilSettled);
  /// The frames between a run of this stage and the same moment after the
  /// driver's `play` of slot `position` of mode `category` from the title
  /// scene (the title's loading frame and its fade): the frame after `play` at
  /// which a shot is first taken, less the run's unlock frame. nullopt when
  /// the slot cannot be played (locked, missing) or never takes a shot.
  [[nodiscard]] static std::optional<int> playOffset(int category, int position);

  /// When Branches continue a shared prefix in a child process: where that
  /// costs less than a run from the start (the default), never, or always
  /// (for comparisons and tests: the answers are the same).
  enum class Branching { WhenCheaper, Never, Always };
  static void setBranching(Branching mode);

  /// Frames run by this stage in this process so far (for throughput figures).
  [[nodiscard]] static long long framesRun();

  class Branches;

  /// The progress of `game` now.
  [[nodiscard]] static MapProgress progressOf(const HelloWorld& game);
  /// True when a tap before the next frame would fire a shot.
  [[nodiscard]] static bool acceptsShot(const HelloWorld& game);
};

/// One run of the stage in progress (its scene and what was seen so far).
struct RunCursor;

/// Runs of one map that share a prefix of taps: tryTap(f) answers what
/// `SolverStage::run(category, position, prefix + {f}, 0, true)` answers, but
/// the prefix is played once. The scene is stepped up to the frame before f
/// without the tap, and a child process (fork) continues from there with it
/// and reports back; the scene of this process then goes on from where it
/// was. So each tap costs its own frames only, not the replay of the prefix.
/// Where no child process can be made, the run is made here from the start.
///
/// While a Branches is in use no other run of the stage may come between its
/// calls (they share the engine's one director).
class SolverStage::Branches {
public:
  Branches(int category, int position, std::vector<int> prefix);
  Branches(const Branches&) = delete;
  Branches& operator=(const Branches&) = delete;
  ~Branches();

  /// The run with one more tap at `frame`: after every tap of the prefix,
  /// and after the frame of the previous call.
  [[nodiscard]] RunResult tryTap(int frame);

private:
  /// The run with the tap at `frame` made here from the start (the scene of
  /// the shared prefix is lost and made again at the next call).
  RunResult runHere(int frame);

  int category_;
  int position_;
  std::vector<int> prefix_;
  std::unique_ptr<RunCursor>
      cursor_;  // the shared run, at the frame before the last tap tried; null before the first
};

}  // namespace app
