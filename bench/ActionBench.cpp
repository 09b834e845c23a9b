// The action manager stepping 10,000 running actions (moves and turns, one per
// node), beside a baseline: a bare loop doing the same interpolation on plain
// structs. Prints how many times the baseline's time one frame of actions takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kActions = 10000;
constexpr float kFrame = 1.0f / 60.0f;      // seconds
constexpr float kDuration = 1.0e7f;         // seconds: no action ends during the run
constexpr engine::Vec2 kDelta{300.0f, -200.0f};  // design points
constexpr float kTurn = 3600.0f;            // degrees

void actionManager(benchmark::State& state) {
  engine::ActionManager manager;
  std::vector<engine::RefPtr<engine::Node>> nodes;
  nodes.reserve(kActions);
  for (int i = 0; i < kActions; ++i) {
    engine::Node* node = engine::Node::create();
    nodes.emplace_back(node);
    engine::Action* action = i % 2 == 0 ? static_cast<engine::Action*>(engine::MoveBy::create(kDuration, kDelta))
                                        : engine::RotateBy::create(kDuration, kTurn);
    manager.addAction(action, node, false);
  }
  engine::AutoreleasePool::instance().drain();
  for (auto _ : state) {
    manager.update(kFrame);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(nodes.back()->getRotation());
  state.SetItemsProcessed(state.iterations() * kActions);
}

/// The state a move-by or turn-by keeps, on a plain struct.
struct Tween {
  double elapsed = 0.0;  // seconds
  float duration = kDuration;
  double inverseDuration = 1.0 / static_cast<double>(kDuration);
  engine::Vec2 delta;
  engine::Vec2 base;
  engine::Vec2 last;
};

struct Body {
  engine::Vec2 position;
  float rotation = 0.0f;  // degrees
};

/// The same relative interpolation as MoveBy and RotateBy, without nodes,
/// actions or the manager.
void bareLoop(benchmark::State& state) {
  std::vector<Tween> tweens(kActions);
  std::vector<Body> bodies(kActions);
  for (int i = 0; i < kActions; ++i) tweens[static_cast<std::size_t>(i)].delta = i % 2 == 0 ? kDelta : engine::Vec2{kTurn, 0};
  for (auto _ : state) {
    for (std::size_t i = 0; i < tweens.size(); ++i) {
      Tween& t = tweens[i];
      Body& b = bodies[i];
      t.elapsed += static_cast<double>(kFrame);
      if (t.elapsed >= static_cast<double>(t.duration)) continue;  // done
      const auto progress = static_cast<float>(t.elapsed * t.inverseDuration);
      if (i % 2 == 0) {
        t.base += b.position - t.last;
        t.last = t.base + t.delta * progress;
        b.position = t.last;
      } else {
        t.base.x += b.rotation - t.last.x;
        t.last.x = t.base.x + t.delta.x * progress;
        b.rotation = t.last.x;
      }
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(bodies.back().rotation);
  state.SetItemsProcessed(state.iterations() * kActions);
}

// Repeated, and the fastest repetition of each compared: the least disturbed by
// whatever else the machine runs.
BENCHMARK(actionManager)->Name("actions/manager_10000")->MinTime(0.2)->Repetitions(5);
BENCHMARK(bareLoop)->Name("actions/bare_loop_baseline_10000")->MinTime(0.2)->Repetitions(5);

/// Prints the usual table and keeps the fastest repetition's time per frame.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      double& fastest = run.benchmark_name().starts_with("actions/manager") ? manager : baseline;
      const double time = run.GetAdjustedRealTime();
      if (fastest == 0.0 || time < fastest) fastest = time;
    }
  }

  double manager = 0.0;  // time per frame, in the runs' time unit
  double baseline = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.manager > 0.0 && reporter.baseline > 0.0) {
    std::printf("action manager: %.2f times the bare loop's time for %d actions (goal: at most 3)\n",
                reporter.manager / reporter.baseline, kActions);
  }
  return 0;
}
