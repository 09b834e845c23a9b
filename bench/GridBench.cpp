// Opening the level grid of a list of 20,000 maps (TitleSubmenu::create),
// beside building the same slots bare (a sprite with its number label each,
// added to one node) in the same run: the grid must stay linear in the list.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchReport.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "level/MapReader.h"
#include "menu/TitleSubmenu.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaps = 20000;

/// One world whose classic list holds kMaps maps, a section every 500.
std::string generatedLevelFile() {
  std::string xml =
      "<levels>\n  <global-shell speed=\"4\" width=\"20\" startradius=\"110\" shelldist=\"60\" "
      "centerradius=\"54\"/>\n  <global-ball speed=\"1.5\" radius=\"16\" radialspeed=\"1\"/>\n"
      "  <world/>\n  <classic/>\n";
  for (int i = 0; i < kMaps; ++i) {
    if (i % 500 == 0) {
      xml += "  <seperator name=\"Section " + std::to_string(i / 500) + "\" value=\"" + std::to_string(i) +
             "\" need=\"0\" theme=\"1\"/>\n";
    }
    xml += "  <map name=\"m" + std::to_string(i) + "\"/>\n  <shell bin=\"0001\" speed=\"1\"/>\n";
  }
  return xml + "</levels>\n";
}

/// The stage both benchmarks build on: the shipped sheets and font, a store in
/// memory and a level database with the generated list, selected.
bool setUpStage() {
  static const bool ready = [] {
    const fs::path folder = fs::temp_directory_path() / "yulox-grid-bench";
    fs::create_directories(folder);
    std::ofstream(folder / "maps.xml") << generatedLevelFile();
    engine::FileUtils::instance().setSearchPaths({folder.string(), YULOX_ASSETS_DIR});
    engine::KeyValueStore::instance().openInMemory();
    for (const char* sheet : {"sheet_ui", "sheet_ui2"}) {
      if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string(sheet) + ".plist",
                                                                        std::string(sheet) + ".png")) {
        return false;
      }
    }
    engine::Director::getInstance().setFrameSize({960.0f, 1706.0f});
    MapReader* reader = MapReader::create("maps.xml");
    if (reader == nullptr) return false;
    MapReader::resetInstance(reader);
    reader->selectWorld(0);
    reader->selectedCategory = GameMode::classic;
    return true;
  }();
  return ready;
}

/// The least any grid of kMaps slots builds: a slot sprite and its number each.
void buildBareSlots() {
  engine::Node* grid = engine::Node::create();
  for (int i = 0; i < kMaps; ++i) {
    engine::Sprite* slot = engine::Sprite::createWithSpriteFrameName(TitleSubmenu::kSlotFrame);
    if (slot == nullptr) return;  // setUpStage loaded the frame
    slot->addChild(engine::Label::createWithTTF(std::to_string(i + 1), "fonts/circula.ttf", 72.0f));
    slot->setPosition(static_cast<float>(i % 5) * 190.0f, static_cast<float>(i / 5) * 190.0f);
    grid->addChild(slot, 0, i);
  }
  benchmark::DoNotOptimize(grid);
}

void openGrid() {
  TitleSubmenu* grid = TitleSubmenu::create();
  benchmark::DoNotOptimize(grid);
}

void gridOpen(benchmark::State& state) {
  if (!setUpStage()) {
    state.SkipWithError("the stage could not be set up");
    return;
  }
  for (auto _ : state) {
    openGrid();
    engine::AutoreleasePool::instance().drain();
  }
}

void bareSlots(benchmark::State& state) {
  if (!setUpStage()) {
    state.SkipWithError("the stage could not be set up");
    return;
  }
  for (auto _ : state) {
    buildBareSlots();
    engine::AutoreleasePool::instance().drain();
  }
}

/// Both in turn in every iteration, each timed; the counter "ratio" is grid / bare.
void interleaved(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  if (!setUpStage()) {
    state.SkipWithError("the stage could not be set up");
    return;
  }
  Clock::duration gridTime{};
  Clock::duration bareTime{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    buildBareSlots();
    engine::AutoreleasePool::instance().drain();
    const Clock::time_point between = Clock::now();
    openGrid();
    engine::AutoreleasePool::instance().drain();
    const Clock::time_point end = Clock::now();
    bareTime += between - start;
    gridTime += end - between;
  }
  state.counters["ratio"] =
      std::chrono::duration<double>(gridTime).count() / std::chrono::duration<double>(bareTime).count();
}

BENCHMARK(gridOpen)->Name("grid/open_20000_maps")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bareSlots)->Name("grid/bare_slots_baseline")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(interleaved)->Name("grid/interleaved")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the level database preloads its sounds
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const bench::BenchResults results = bench::runAndReport(argc, argv);
  const double grid = results.time("grid/open_20000_maps");           // ms per grid opened
  const double bare = results.time("grid/bare_slots_baseline");       // ms per bare build
  const double ratio = results.counter("grid/interleaved", "ratio");  // interleaved grid / bare
  if (ratio > 0.0) {
    std::printf(
        "Level grid of %d maps: %.1f ms to open, bare slots: %.1f ms; interleaved ratio %.2f "
        "(goals: well under 1000 ms, ratio at most 3)\n",
        kMaps, grid, bare, ratio);
  }
  MapReader::resetInstance();
  engine::AutoreleasePool::instance().drain();
  return 0;
}
