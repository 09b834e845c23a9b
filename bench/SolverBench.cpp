// The solver's throughput in simulated seconds per wall-clock second while it
// searches maps of the shipped level file, beside the bare frame step: one game
// scene of the same map stepped frame after frame with nobody shooting. The
// ratio says what the search's replays from the start cost on top of frames.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>

#include "app/Solver.h"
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

/// Simulated seconds per wall second of a whole search.
void solverSearch(benchmark::State& state) {
  setUpOnce();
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
  state.counters["sim_s_per_s"] =
      benchmark::Counter(static_cast<double>(frames) * kFrameSeconds, benchmark::Counter::kIsRate);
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

BENCHMARK(solverSearch)->Name("solver/search")->Unit(benchmark::kMillisecond)->UseRealTime();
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
  app::SolverStage::tearDown();
  return 0;
}
