// The solver's throughput in simulated seconds per wall-clock second while it
// searches maps of the shipped level file, beside the bare frame step: one game
// scene of the same map stepped frame after frame with nobody shooting. The
// ratio says what the search's replays cost on top of frames. Then the same
// search, and the difficulty figures of two plans of the shipped hints, with
// every run made from the start (no shared prefixes) against the default, in
// wall time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/Solver.h"
#include "app/SolverHints.h"
#include "app/SolverStage.h"
#include "bench/BenchReport.h"
#include "engine/runtime/Director.h"
#include "game/HelloWorld.h"
#include "level/GameMode.h"
#include "level/MapReader.h"

namespace {

/// Maps of the shipped file searched in each iteration: list positions of
/// classic, with two rings, a line and a revert ring among them.
constexpr int kPositions[] = {2, 11, 13, 15};
constexpr double kFrameSeconds = 1.0 / app::SolverStage::kFramesPerSecond;

void setUpOnce() {
  static const bool ready = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return app::SolverStage::setUp(YULOX_ASSETS_DIR "/maps.xml", YULOX_ASSETS_DIR).empty();
  }();
  if (!ready) std::abort();
}

/// Simulated seconds per wall second of a whole search; state.range(0) 1:
/// runs share their prefixes, 0: every run from the start.
void solverSearch(benchmark::State& state) {
  setUpOnce();
  app::SolverStage::setBranching(state.range(0) == 1 ? app::SolverStage::Branching::WhenCheaper
                                                     : app::SolverStage::Branching::Never);
  app::SolverLimits limits;
  limits.budgetSeconds = 600.0;
  long long frames = 0;
  for (auto _ : state) {
    const long long before = app::SolverStage::framesRun();
    for (const int position : kPositions) {
      benchmark::DoNotOptimize(app::solveMap(GameMode::classic, position, limits));
    }
    frames += app::SolverStage::framesRun() - before;
  }
  app::SolverStage::setBranching(app::SolverStage::Branching::WhenCheaper);
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) * kFrameSeconds, benchmark::Counter::kIsRate);
}

/// Maps whose difficulty figures are measured from their plans in the
/// shipped hints, as a hinted run measures them: a long plan (the expert map
/// of 16 shots over a minute of play) and a plan of 27 shots.
struct FigureMap {
  const char* name;
  int category;
  int position;
};
constexpr FigureMap kFigureMaps[] = {{"ex004", GameMode::expansionExpert, 3},
                                     {"c025", GameMode::classic, 24}};

/// The difficulty figures of kFigureMaps; state.range(0) as above.
void solverFigures(benchmark::State& state) {
  setUpOnce();
  static const std::vector<app::MapAnswer> plans = [] {
    std::string error;
    const std::optional<app::SolverHints> hints = app::readHints(YULOX_HINTS_FILE, error);
    std::vector<app::MapAnswer> found;
    for (const FigureMap& map : kFigureMaps) {
      std::optional<app::MapAnswer> plan;
      if (hints && hints->count(map.name) != 0) {
        plan = app::replayPlan(map.category, map.position, hints->at(map.name).frames);
      }
      if (!plan) {
        std::fprintf(stderr, "bench_solver: no plan of %s in the hints (%s)\n", map.name, error.c_str());
        std::abort();
      }
      found.push_back(std::move(*plan));
    }
    return found;
  }();
  app::SolverStage::setBranching(state.range(0) == 1 ? app::SolverStage::Branching::WhenCheaper
                                                     : app::SolverStage::Branching::Never);
  for (auto _ : state) {
    for (std::size_t i = 0; i < plans.size(); ++i) {
      benchmark::DoNotOptimize(
          app::measureDifficulty(kFigureMaps[i].category, kFigureMaps[i].position, plans[i], 60));
    }
  }
  app::SolverStage::setBranching(app::SolverStage::Branching::WhenCheaper);
}

/// Simulated seconds per wall second of the bare frame step on the same maps.
void bareFrameStep(benchmark::State& state) {
  setUpOnce();
  constexpr int kFrames = 1200;  // 20 s of play per map
  long long frames = 0;
  for (auto _ : state) {
    for (const int position : kPositions) {
      // A run without taps that stops at the frame limit: one scene, stepped.
      benchmark::DoNotOptimize(app::SolverStage::run(GameMode::classic, position, {}, kFrames, false));
      frames += kFrames;
    }
  }
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) * kFrameSeconds, benchmark::Counter::kIsRate);
}

BENCHMARK(solverSearch)->Name("solver/search")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(solverSearch)
    ->Name("solver/search_from_start")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(solverFigures)
    ->Name("solver/figures")
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(solverFigures)
    ->Name("solver/figures_from_start")
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(bareFrameStep)->Name("solver/bare_frame_step")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchResults results = bench::runAndReport(argc, argv);
  const double search = results.counter("solver/search", "sim_s_per_s");
  const double bare = results.counter("solver/bare_frame_step", "sim_s_per_s");
  if (search > 0.0 && bare > 0.0) {
    std::printf(
        "solver: %.0f simulated s per wall s while searching, bare frame step: %.0f; ratio %.2f "
        "(goal: at least 0.5)\n",
        search, bare, search / bare);
  }
  const double searchTime = results.time("solver/search");
  const double searchFromStart = results.time("solver/search_from_start");
  const double figuresTime = results.time("solver/figures");
  const double figuresFromStart = results.time("solver/figures_from_start");
  if (searchTime > 0.0 && searchFromStart > 0.0 && figuresTime > 0.0 && figuresFromStart > 0.0) {
    std::printf(
        "shared prefixes: search %.0f ms against %.0f ms from the start, ratio %.2f; figures %.0f ms against "
        "%.0f ms, ratio %.2f\n",
        searchTime, searchFromStart, searchTime / searchFromStart, figuresTime, figuresFromStart,
        figuresTime / figuresFromStart);
  }
  app::SolverStage::tearDown();
  return 0;
}
