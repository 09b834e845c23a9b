// The action manager stepping 10,000 running actions (moves and turns, one per
// node), beside a baseline: a bare loop doing the same interpolation on plain
// structs. Prints how many times the baseline's time a frame of actions takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BenchReport.h"
#include "engine/action/ActionManager.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kActions = 10000;
constexpr float kFrame = 1.0f / 60.0f;           // seconds
constexpr float kDuration = 1.0e7f;              // seconds: no action ends during the run
constexpr engine::Vec2 kDelta{300.0f, -200.0f};  // design points
constexpr float kTurn = 3600.0f;                 // degrees

/// 10,000 nodes, every other one moving by kDelta, the others turning by kTurn.
class ManagedFrames {
public:
  ManagedFrames() {
    nodes_.reserve(kActions);
    for (int i = 0; i < kActions; ++i) {
      engine::Node* node = engine::Node::create();
      nodes_.emplace_back(node);
      engine::Action* action = i % 2 == 0
                                   ? static_cast<engine::Action*>(engine::MoveBy::create(kDuration, kDelta))
                                   : engine::RotateBy::create(kDuration, kTurn);
      manager_.addAction(action, node, false);
    }
    engine::AutoreleasePool::instance().drain();
  }

  void step() { manager_.update(kFrame); }
  [[nodiscard]] float result() const { return nodes_.back()->getRotation() + nodes_.front()->getPositionX(); }

private:
  engine::ActionManager manager_;
  std::vector<engine::RefPtr<engine::Node>> nodes_;
};

/// The same relative interpolation as MoveBy and RotateBy on plain structs,
/// without nodes, actions or the manager.
class BareFrames {
public:
  BareFrames() : tweens_(kActions), bodies_(kActions) {
    for (std::size_t i = 0; i < tweens_.size(); ++i)
      tweens_[i].delta = i % 2 == 0 ? kDelta : engine::Vec2{kTurn, 0};
  }

  void step() {
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
      Tween& t = tweens_[i];
      Body& b = bodies_[i];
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
  }
  [[nodiscard]] float result() const { return bodies_.back().rotation + bodies_.front().position.x; }

private:
  /// What a move-by or turn-by keeps.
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

  std::vector<Tween> tweens_;
  std::vector<Body> bodies_;
};

template <class Frames>
void frames(benchmark::State& state) {
  Frames frames;
  for (auto _ : state) {
    frames.step();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(frames.result());
  state.SetItemsProcessed(state.iterations() * kActions);
}

/// Both in turn in every iteration, each timed, so that a change of the
/// machine's load meets both alike; the counter "ratio" is manager / baseline.
void interleaved(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  ManagedFrames managed;
  BareFrames bare;
  Clock::duration managedTime{};
  Clock::duration bareTime{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    managed.step();
    benchmark::ClobberMemory();
    const Clock::time_point middle = Clock::now();
    bare.step();
    benchmark::ClobberMemory();
    managedTime += middle - start;
    bareTime += Clock::now() - middle;
  }
  benchmark::DoNotOptimize(managed.result() + bare.result());
  state.counters["ratio"] =
      std::chrono::duration<double>(managedTime).count() / std::chrono::duration<double>(bareTime).count();
}

BENCHMARK(frames<ManagedFrames>)->Name("actions/manager_10000")->MinTime(0.5);
BENCHMARK(frames<BareFrames>)->Name("actions/bare_loop_baseline_10000")->MinTime(0.5);
BENCHMARK(interleaved)->Name("actions/interleaved")->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchResults results = bench::runAndReport(argc, argv);
  const double ratio = results.counter("actions/interleaved", "ratio");  // manager / baseline, interleaved
  if (ratio > 0.0) {
    std::printf(
        "action manager: %.2f times the bare loop's time for a frame of %d actions (goal: at most 3)\n",
        ratio, kActions);
  }
  return 0;
}
