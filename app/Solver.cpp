#include "app/Solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

/// A plan being searched: its taps so far and where they left the map.
struct Plan {
  std::vector<int> taps;
  std::vector<ShotScan> scans;
  MapProgress progress;
  int readyFrame = 0;  // after this frame the next tap is taken
};

/// The blind player's tap interval (0.15 s) and how many start moments it
/// tries (one a frame from the first playable frame on).
constexpr int kBlindInterval = 9;
constexpr int kBlindStarts = 30;
/// Frames a blind player taps at most before giving up.
constexpr int kBlindLimit = 30 * 60;

/// What a tap did, from the run that ends when its ball has come to rest.
ShotScan::Effect effectOf(const RunResult& result, const MapProgress& before) {
  switch (result.end) {
    case RunEnd::Cleared:
      return ShotScan::Clears;
    case RunEnd::Died:
      return ShotScan::Kills;
    case RunEnd::Playing:
      break;
  }
  if (result.shotRefused || result.readyFrame == 0) return ShotScan::Nothing;
  return result.progress.work() < before.work() ? ShotScan::Progress : ShotScan::Nothing;
}

class Search {
public:
  Search(int category, int position, const SolverLimits& limits)
      : category_(category), position_(position), limits_(limits), deadline_(Clock::now() + toDuration()) {}

  MapAnswer run() {
    MapAnswer answer;
    const RunResult start = SolverStage::run(category_, position_, {}, 0, true);
    answer.unlockFrame = start.unlockFrame;
    if (start.unlockFrame == 0) {
      answer.clearable = false;
      answer.note = "the map never takes a shot";
      return answer;
    }
    // A quick search first; when it finds nothing, a thorough one decides;
    // when that is undecided, a last quick one follows other timings: of
    // plans that leave the same, the latest.
    for (const int pass : {0, 1, 2}) {
      const bool thorough = pass == 1;
      latest_ = pass == 2;
      dropped_ = false;
      unproven_ = false;
      Plan root;
      root.progress = start.progress;
      root.readyFrame = start.unlockFrame;
      std::vector<Plan> beam{root};
      const int width = thorough ? limits_.beamWidth * 4 : limits_.beamWidth * (latest_ ? 2 : 1);
      for (int shot = 0; shot < limits_.maxShots && !beam.empty(); ++shot) {
        std::vector<Plan> next;
        for (const Plan& plan : beam) {
          if (std::optional<Plan> cleared = expand(plan, thorough, next)) {
            answer.clearable = true;
            answer.taps = cleared->taps;
            answer.scans = cleared->scans;
            answer.clearFrame = clearFrame_;
            return answer;
          }
          if (timedOut_) {
            answer.note = "the budget ran out";
            return answer;
          }
        }
        if (next.empty() && std::getenv("YULOX_SOLVER_TRACE") != nullptr) {
          for (const Plan& plan : beam) {
            std::fprintf(stderr, "dead end at frame %d, left:", plan.readyFrame);
            for (const int item : plan.progress.left) std::fprintf(stderr, " %d", item);
            std::fprintf(stderr, "\n");
          }
        }
        beam = keepBest(std::move(next), width);
        if (std::getenv("YULOX_SOLVER_TRACE") != nullptr) {
          std::fprintf(stderr, "shot %d: %zu plans, runs %d, best work %d\n", shot, beam.size(), runs_,
                       beam.empty() ? -1 : beam.front().progress.work());
        }
      }
      if (!dropped_ && !unproven_ && thorough) {
        answer.clearable = false;
        answer.note = "no tap makes progress any more";
        return answer;
      }
    }
    answer.note = "no plan found";
    return answer;
  }

private:
  [[nodiscard]] Clock::duration toDuration() const {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits_.budgetSeconds));
  }

  /// Tries taps after `plan`; adds the plans that make progress to `next`.
  /// Returns the plan that clears, if one does. A quick expansion stops at
  /// the first stretch of frames that gives enough progress.
  std::optional<Plan> expand(const Plan& plan, bool thorough, std::vector<Plan>& next) {
    if (plan.progress.balls == 0) return std::nullopt;  // an empty column: nothing can be shot any more
    ShotScan scan;
    scan.firstFrame = plan.readyFrame + 1;
    std::vector<int> taps = plan.taps;
    taps.push_back(0);
    std::optional<int> clearAt;
    int clearFrame = 0;
    std::vector<Plan> found;
    SolverStage::Branches branches(category_, position_, plan.taps);
    for (int offset = 0; offset < limits_.horizon; ++offset) {
      const bool inWindow = offset < limits_.window;
      if (!inWindow && (!found.empty() || clearAt)) break;  // beyond the window only when nothing worked
      if (!thorough && inWindow && distinct(found) >= static_cast<std::size_t>(limits_.beamWidth)) break;
      const int stride = thorough ? 1 : limits_.stride;  // a thorough search tries every frame
      if (!inWindow && (offset - limits_.window) % stride != 0) {
        scan.effects.push_back(ShotScan::Nothing);
        scan.tried.push_back(false);
        continue;
      }
      if (Clock::now() > deadline_) {
        timedOut_ = true;
        return std::nullopt;
      }
      const int frame = scan.firstFrame + offset;
      taps.back() = frame;
      const RunResult result = branches.tryTap(frame);
      ++runs_;
      const ShotScan::Effect effect = effectOf(result, plan.progress);
      scan.effects.push_back(effect);
      scan.tried.push_back(true);
      if (effect == ShotScan::Clears && !clearAt) {
        clearAt = frame;
        clearFrame = result.frame;
        if (!thorough) break;
      }
      if (effect == ShotScan::Progress) {
        Plan child;
        child.taps = taps;
        child.progress = result.progress;
        child.readyFrame = result.readyFrame;
        found.push_back(std::move(child));
      }
    }
    if (found.empty() && !clearAt) {
      // A dead end is certain only when every moment of the horizon kills.
      const bool allKill = std::all_of(scan.effects.begin(), scan.effects.end(),
                                       [](ShotScan::Effect effect) { return effect == ShotScan::Kills; });
      if (!allKill || !thorough) unproven_ = true;
    }
    if (clearAt) {
      Plan cleared;
      cleared.taps = plan.taps;
      cleared.taps.push_back(*clearAt);
      cleared.scans = plan.scans;
      scan.chosenFrame = *clearAt;
      cleared.scans.push_back(scan);
      clearFrame_ = clearFrame;
      return cleared;
    }
    for (Plan& child : found) {
      child.scans = plan.scans;
      scan.chosenFrame = child.taps.back();
      child.scans.push_back(scan);
      next.push_back(std::move(child));
    }
    return std::nullopt;
  }

  /// The number of different states among `plans`.
  static std::size_t distinct(const std::vector<Plan>& plans) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < plans.size(); ++i) {
      const auto same = [&](const Plan& other) { return other.progress == plans[i].progress; };
      if (std::none_of(plans.begin(), plans.begin() + static_cast<std::ptrdiff_t>(i), same)) ++count;
    }
    return count;
  }

  /// The `width` plans with least left, one per state (the earliest, or the
  /// latest in the last pass), in a
  /// fixed order; notes when a state had to be dropped.
  std::vector<Plan> keepBest(std::vector<Plan> plans, int width) {
    std::stable_sort(plans.begin(), plans.end(), [this](const Plan& a, const Plan& b) {
      if (a.progress.work() != b.progress.work()) return a.progress.work() < b.progress.work();
      return latest_ ? a.readyFrame > b.readyFrame : a.readyFrame < b.readyFrame;
    });
    std::vector<Plan> kept;
    for (Plan& plan : plans) {
      const bool seen = std::any_of(kept.begin(), kept.end(),
                                    [&](const Plan& other) { return other.progress == plan.progress; });
      // Plans told apart only by timing are one state here; that loses
      // nothing only once no ball is left.
      if (seen || static_cast<int>(kept.size()) >= width) {
        if (plan.progress.balls != 0) dropped_ = true;
        continue;
      }
      kept.push_back(std::move(plan));
    }
    return kept;
  }

  int category_;
  int position_;
  SolverLimits limits_;
  Clock::time_point deadline_;
  bool timedOut_ = false;
  bool dropped_ = false;   // a plan with balls left was merged with another or left out of the beam
  bool unproven_ = false;  // a plan ended where not every tap kills
  bool latest_ = false;    // of plans that leave the same, keep the latest
  int clearFrame_ = 0;
  int runs_ = 0;
};

/// The run of working frames (Progress or Clears) around `index` in `scan`.
int windowAround(const ShotScan& scan, int index) {
  const auto works = [&](int i) {
    return i >= 0 && i < static_cast<int>(scan.effects.size()) && scan.tried[static_cast<std::size_t>(i)] &&
           (scan.effects[static_cast<std::size_t>(i)] == ShotScan::Progress ||
            scan.effects[static_cast<std::size_t>(i)] == ShotScan::Clears);
  };
  if (!works(index)) return 0;
  int low = index;
  int high = index;
  while (works(low - 1)) --low;
  while (works(high + 1)) ++high;
  return high - low + 1;
}

}  // namespace

MapAnswer solveMap(int category, int position, const SolverLimits& limits) {
  return Search(category, position, limits).run();
}

std::optional<MapAnswer> replayPlan(int category, int position, const std::vector<int>& frames) {
  const RunResult start = SolverStage::run(category, position, {}, 0, true);
  if (start.unlockFrame == 0) return std::nullopt;
  MapAnswer answer;
  answer.unlockFrame = start.unlockFrame;
  int ready = start.unlockFrame;  // after this frame the next tap is taken
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const int tap = frames[k] + start.unlockFrame;
    if (tap <= ready) return std::nullopt;
    ShotScan scan;
    scan.firstFrame = ready + 1;
    scan.chosenFrame = tap;
    answer.scans.push_back(std::move(scan));
    answer.taps.push_back(tap);
    const RunResult step = SolverStage::run(category, position, answer.taps, 0, true);
    const bool last = k + 1 == frames.size();
    if (step.shotRefused || step.end == RunEnd::Died) return std::nullopt;
    if (step.end == RunEnd::Cleared) {
      if (!last) return std::nullopt;  // cleared before the plan's end: not the plan given
      answer.clearable = true;
      answer.clearFrame = step.frame;
      return answer;
    }
    if (step.readyFrame == 0) return std::nullopt;
    ready = step.readyFrame;
  }
  return std::nullopt;
}

Difficulty measureDifficulty(int category, int position, const MapAnswer& answer, int window) {
  // Every frame of each tap's window, tried one by one after the plan's earlier taps.
  std::vector<ShotScan> scans;
  for (std::size_t k = 0; k < answer.taps.size() && k < answer.scans.size(); ++k) {
    const ShotScan& searched = answer.scans[k];
    const auto frameByFrame =
        static_cast<std::size_t>(std::max(window, searched.chosenFrame - searched.firstFrame + 1));
    if (searched.effects.size() >= frameByFrame &&
        std::all_of(searched.tried.begin(),
                    searched.tried.begin() + static_cast<std::ptrdiff_t>(frameByFrame),
                    [](bool tried) { return tried; })) {
      // The search already tried every frame of this window.
      ShotScan scan = searched;
      scan.effects.resize(frameByFrame);
      scan.tried.resize(frameByFrame);
      scans.push_back(std::move(scan));
      continue;
    }
    std::vector<int> taps(answer.taps.begin(), answer.taps.begin() + static_cast<std::ptrdiff_t>(k));
    const MapProgress before = SolverStage::run(category, position, taps, 0, true).progress;
    ShotScan scan;
    scan.firstFrame = answer.scans[k].firstFrame;
    scan.chosenFrame = answer.taps[k];
    const int frames = std::max(window, scan.chosenFrame - scan.firstFrame + 1);
    SolverStage::Branches branches(category, position, taps);
    for (int offset = 0; offset < frames; ++offset) {
      scan.effects.push_back(effectOf(branches.tryTap(scan.firstFrame + offset), before));
      scan.tried.push_back(true);
    }
    scans.push_back(std::move(scan));
  }
  Difficulty difficulty;
  difficulty.shots = static_cast<int>(answer.taps.size());
  difficulty.lowestSafeShare = 1.0;
  difficulty.narrowestWindowFrames = 0;
  bool first = true;
  for (const ShotScan& scan : scans) {
    int tried = 0;
    int working = 0;
    int safe = 0;
    for (std::size_t i = 0; i < scan.effects.size(); ++i) {
      if (!scan.tried[i]) continue;
      ++tried;
      if (scan.effects[i] == ShotScan::Progress || scan.effects[i] == ShotScan::Clears) ++working;
      if (scan.effects[i] != ShotScan::Kills) ++safe;
    }
    if (tried == 0 || working == 0) continue;
    difficulty.precisionBits += std::log2(static_cast<double>(tried) / static_cast<double>(working));
    difficulty.lowestSafeShare = std::min(difficulty.lowestSafeShare, static_cast<double>(safe) / tried);
    const int around = windowAround(scan, scan.chosenFrame - scan.firstFrame);
    if (first || around < difficulty.narrowestWindowFrames) difficulty.narrowestWindowFrames = around;
    first = false;
  }
  difficulty.narrowestWindowMs = difficulty.narrowestWindowFrames * 1000.0 / SolverStage::kFramesPerSecond;

  // The blind player: a tap every 0.15 s from a start moment after the unlock.
  int cleared = 0;
  for (int start = 0; start < kBlindStarts; ++start) {
    std::vector<int> taps;
    for (int frame = answer.unlockFrame + 1 + start; frame < answer.unlockFrame + kBlindLimit;
         frame += kBlindInterval) {
      taps.push_back(frame);
    }
    const RunResult result =
        SolverStage::run(category, position, taps, answer.unlockFrame + kBlindLimit, false);
    if (result.end == RunEnd::Cleared) ++cleared;
  }
  difficulty.blindClearShare = static_cast<double>(cleared) / kBlindStarts;
  return difficulty;
}

}  // namespace app
