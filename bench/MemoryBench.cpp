// Memory over map cycles: on SDL's software renderer at 1080 x 1920, a new
// title scene runs for 0.3 s, then a new game scene opens on the next shipped
// map and runs it for 1 s, every frame drawn, and so on for 50 cycles. The baseline is the resident set after
// the first 10 cycles (caches filled, every kind of map seen once); the ratio is the largest resident set of
// the 40 cycles after it over that baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchReport.h"
#include "common/ScriptedHost.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "game/HelloWorld.h"
#include "level/MapReader.h"
#include "menu/TitleMenu.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCycles = 50;
constexpr int kSettlingCycles = 10;
constexpr float kTitleSeconds = 0.3f;
constexpr float kCycleSeconds = 1.0f;  // the map is built after 0.45 s and its build animation

engine::Director& director() {
  return engine::Director::getInstance();
}

/// Drawn frames for `seconds`.
void runFor(float seconds) {
  for (float left = seconds; left > 0.0f; left -= kFrame) director().mainLoopStep(kFrame);
}

/// This process's resident set in bytes (Linux), 0 when unknown.
double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  if (!(statm >> pages >> resident)) return 0.0;
  return static_cast<double>(resident) * 4096.0;
}

/// The resident set after each map cycle of a running game scene.
std::vector<double> residentSetPerCycle() {
  std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
  if (!renderer) return {};
  director().reset();
  director().setFrameSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
  director().setDesignResolutionSize(960.0f, 1706.0f);
  director().setRenderer(renderer.get());
  director().setDrawingEnabled(true);
  engine::FileUtils::instance().setSearchPaths({YULOX_ASSETS_DIR});
  engine::KeyValueStore::instance().openInMemory();
  for (const char* sheet : {"sheet_ui", "sheet_ui2", "sheet_particles"}) {
    if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string(sheet) + ".plist",
                                                                      std::string(sheet) + ".png"))
      return {};
  }
  engine::HostBridge::install(std::make_unique<ScriptedHost>());
  engine::Random::seed(7);
  MapReader* reader = MapReader::create("maps.xml");
  if (reader == nullptr) return {};
  MapReader::resetInstance(reader);
  reader->selectWorld(0);
  reader->selectedCategory = 0;
  reader->selectSubmap(0);
  const int maps = static_cast<int>(reader->maps.size());
  std::vector<double> resident;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    // A new title scene, then a new game scene, as a player's visits make
    // them; the game scene then switches to the map of this cycle.
    engine::Scene* title = TitleMenu::createScene();
    if (title == nullptr) return {};
    if (cycle == 0) {
      director().runWithScene(title);
    } else {
      director().replaceScene(title);
    }
    runFor(kTitleSeconds);
    engine::Scene* scene = HelloWorld::createScene();
    if (scene == nullptr) return {};
    director().replaceScene(scene);
    runFor(kFrame);
    currentScene->loadMap((cycle + 1) % maps, true);
    runFor(kCycleSeconds);
    resident.push_back(residentBytes());
  }
  director().reset();
  director().setRenderer(nullptr);
  MapReader::resetInstance();
  engine::SpriteFrameCache::instance().removeSpriteFrames();
  engine::AutoreleasePool::instance().drain();
  engine::KeyValueStore::instance().close();
  return resident;
}

void mapCycles(benchmark::State& state) {
  std::vector<double> resident;
  for (auto _ : state) resident = residentSetPerCycle();
  if (resident.size() != static_cast<std::size_t>(kCycles) || resident[kSettlingCycles - 1] <= 0.0) {
    state.SkipWithError("the game scene did not run");
    return;
  }
  const double baseline = resident[kSettlingCycles - 1];
  const double most = *std::max_element(resident.begin() + kSettlingCycles, resident.end());
  state.counters["baseline_mib"] = baseline / (1024.0 * 1024.0);
  state.counters["most_mib"] = most / (1024.0 * 1024.0);
  state.counters["ratio"] = most / baseline;
  for (std::size_t i = 0; i < resident.size(); ++i) {
    if (i == 0 || resident[i] != resident[i - 1])
      std::printf("cycle %2zu: %.2f MiB\n", i + 1, resident[i] / (1024.0 * 1024.0));
  }
}

// One run is the measurement: a second would start from the first's heap.
BENCHMARK(mapCycles)->Name("memory/map_cycles_50")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // No sound device is wanted, and none may exist.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const bench::BenchResults results = bench::runAndReport(argc, argv);
  const std::string name = "memory/map_cycles_50";
  const double ratio = results.counter(name, "ratio");
  if (ratio > 0.0) {
    std::printf(
        "resident set over %d drawn map cycles: %.2f MiB after the first %d, at most %.2f MiB after them, "
        "ratio %.3f (goal <= 1.02)\n",
        kCycles, results.counter(name, "baseline_mib"), kSettlingCycles, results.counter(name, "most_mib"),
        ratio);
  }
  return 0;
}
