// A game-scene frame on SDL's software renderer at 1080 x 1920, with its 22
// background pentagons and without them, for two maps: the busiest shipped
// map (most segments) and a worst case of 8 full rings. Each iteration steps
// the scene one frame of 1/60 s and draws it twice, once with the pentagons
// and once with them hidden, each timed; the counters are the medians of
// those times and "ratio" is their quotient, with / without. A third draw
// shows the pentagons as the plain translucent sprites they are, the way the
// scene drew them before it flattened them ("sprites_ratio"), and a fourth
// the frame with the player's colour patterns on ("patterns_ratio", against
// the same frame with them off). A third map of 8 colour rings carries the
// most marks: a symbol every 29 points of each ring.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchReport.h"
#include "common/PlayerOptions.h"
#include "common/ScriptedHost.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/SilhouetteNode.h"
#include "game/HelloWorld.h"
#include "level/GameMap.h"
#include "level/GameMapLine.h"
#include "level/GameMapRing.h"
#include "level/MapReader.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr float kFrame = 1.0f / 60.0f;

/// A level file of one classic map of 8 rings of 12 segments each.
constexpr const char* kEightRings = R"(<?xml version="1.0" encoding="UTF-8"?>
<levels>
  <global-color red="45" green="48" blue="56"/>
  <global-shell speed="4" width="20" startradius="110" shelldist="60" centerradius="54"/>
  <global-ball speed="1.5" radius="16" radialspeed="1"/>
  <world><classic><easy/>
    <map name="w8" flags="">
      <shell bin="012001200120" speed="0.15"/><shell bin="002200220022" speed="-0.2"/>
      <shell bin="010201020102" speed="0.1"/><shell bin="000000000000" speed="-0.12"/>
      <shell bin="012001200120" speed="0.18"/><shell bin="002200220022" speed="-0.1"/>
      <shell bin="010201020102" speed="0.14"/><shell bin="000000000000" speed="-0.16"/>
    </map>
  </classic></world>
</levels>
)";

/// The same rings in colour segments of 12 colours, and 12 balls.
constexpr const char* kColourRings = R"(<?xml version="1.0" encoding="UTF-8"?>
<levels>
  <global-color red="45" green="48" blue="56"/><global-color red="245" green="172" blue="32"/>
  <global-color red="0" green="202" blue="232"/><global-color red="226" green="40" blue="145"/>
  <global-color red="140" green="214" blue="90"/><global-color red="255" green="255" blue="255"/>
  <global-color red="150" green="110" blue="230"/><global-color red="250" green="96" blue="70"/>
  <global-color red="242" green="238" blue="227"/><global-color red="120" green="124" blue="130"/>
  <global-color red="90" green="60" blue="30"/><global-color red="30" green="90" blue="60"/>
  <global-shell speed="4" width="20" startradius="110" shelldist="60" centerradius="54"/>
  <global-ball speed="1.5" radius="16" radialspeed="1"/>
  <world><classic><easy/>
    <map name="c8" flags="c">
      <background color="-1" center="0"/>
      RINGS
      <cball color="0"/><cball color="1"/><cball color="2"/><cball color="3"/><cball color="4"/><cball color="5"/>
      <cball color="6"/><cball color="7"/><cball color="8"/><cball color="9"/><cball color="10"/><cball color="11"/>
    </map>
  </classic></world>
</levels>
)";

/// kColourRings with its 8 rings of 12 colour segments written out.
std::string colourRings() {
  std::string rings;
  for (int ring = 0; ring < 8; ++ring) {
    rings += "<cshell speed=\"" + std::string(ring % 2 == 0 ? "0.15" : "-0.12") + "\">";
    for (int colour = 0; colour < 12; ++colour) {
      rings += "<segment size=\"1\" color=\"" + std::to_string((colour + ring) % 12) + "\"/>";
    }
    rings += "</cshell>";
  }
  std::string file = kColourRings;
  file.replace(file.find("RINGS"), 5, rings);
  return file;
}

engine::Director& director() {
  return engine::Director::getInstance();
}

/// Segments of a map: its rings' and lines' segment places.
std::size_t segmentCount(const GameMap& map) {
  std::size_t count = 0;
  for (const auto& ring : map.rings) count += ring->segments.size() + ring->colorSegments.size();
  for (const auto& line : map.lines) count += line->segments.size();
  return count;
}

/// The running game scene on map `index` of the level file `levels` (found
/// through `searchPaths`), built and playing.
class GameFrame {
public:
  GameFrame(const std::vector<std::string>& searchPaths, const std::string& levels, bool busiest)
      : renderer_(engine::SdlRenderer::createOffscreen(kWidth, kHeight)) {
    if (!renderer_) return;
    director().reset();
    director().setFrameSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    director().setDesignResolutionSize(960.0f, 1706.0f);
    director().setRenderer(renderer_.get());
    director().setDrawingEnabled(false);
    engine::FileUtils::instance().setSearchPaths(searchPaths);
    engine::KeyValueStore::instance().openInMemory();
    for (const char* sheet : {"sheet_ui", "sheet_ui2", "sheet_particles"}) {
      if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string(sheet) + ".plist",
                                                                        std::string(sheet) + ".png"))
        return;
    }
    engine::HostBridge::install(std::make_unique<ScriptedHost>());
    engine::Random::seed(7);
    MapReader* reader = MapReader::create(levels);
    if (reader == nullptr) return;
    MapReader::resetInstance(reader);
    reader->selectWorld(0);
    reader->selectedCategory = 0;
    reader->selectSubmap(0);
    engine::Scene* scene = HelloWorld::createScene();
    if (scene == nullptr) return;
    director().runWithScene(scene);
    game_ = currentScene;
    step(1.0f);
    if (busiest) {
      std::size_t most = 0;
      for (std::size_t i = 0; i < reader->maps.size(); ++i) {
        const std::size_t count = segmentCount(*reader->maps[i]);
        if (count > most) {
          most = count;
          mapIndex_ = static_cast<int>(i);
        }
      }
      game_->loadMap(mapIndex_, true);
    }
    step(3.0f);  // the old rings leave, the new map is built and turning
    segments_ = segmentCount(*reader->maps[static_cast<std::size_t>(game_->mapIndex)]);
  }
  ~GameFrame() {
    director().reset();
    director().setRenderer(nullptr);
    MapReader::resetInstance();
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::AutoreleasePool::instance().drain();
    engine::KeyValueStore::instance().close();
  }
  GameFrame(const GameFrame&) = delete;
  GameFrame& operator=(const GameFrame&) = delete;

  [[nodiscard]] bool ready() const { return game_ != nullptr && game_->pentagonsNode != nullptr; }
  [[nodiscard]] std::size_t segments() const { return segments_; }

  static void step(float seconds) {
    for (float left = seconds; left > 0.0f; left -= kFrame) director().mainLoopStep(kFrame);
  }
  /// Turns the player's colour patterns on or off, as in play.
  void showPatterns(bool on) const {
    PlayerOptions::current().setColourPatterns(on);
    game_->followPatternOption();
  }
  /// How the pentagons are drawn.
  enum class Pentagons { Flat, AsSprites, Hidden };
  /// Seconds to draw the current frame.
  [[nodiscard]] double draw(Pentagons pentagons) const {
    auto* node = dynamic_cast<engine::SilhouetteNode*>(game_->pentagonsNode);
    if (node != nullptr) node->setFlat(pentagons != Pentagons::AsSprites);
    game_->pentagonsNode->setVisible(pentagons != Pentagons::Hidden);
    const Clock::time_point start = Clock::now();
    director().drawFrame();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    game_->pentagonsNode->setVisible(true);
    if (node != nullptr) node->setFlat(true);
    return seconds;
  }

private:
  std::unique_ptr<engine::SdlRenderer> renderer_;
  HelloWorld* game_ = nullptr;
  int mapIndex_ = 0;
  std::size_t segments_ = 0;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void measure(benchmark::State& state, GameFrame& frame) {
  if (!frame.ready()) {
    state.SkipWithError("the game scene did not start");
    return;
  }
  std::vector<double> with;
  std::vector<double> asSprites;
  std::vector<double> without;
  std::vector<double> patterns;
  for (auto _ : state) {
    GameFrame::step(kFrame);
    with.push_back(frame.draw(GameFrame::Pentagons::Flat));
    asSprites.push_back(frame.draw(GameFrame::Pentagons::AsSprites));
    without.push_back(frame.draw(GameFrame::Pentagons::Hidden));
    frame.showPatterns(true);
    patterns.push_back(frame.draw(GameFrame::Pentagons::Flat));
    frame.showPatterns(false);
    state.SetIterationTime(with.back() + asSprites.back() + without.back() + patterns.back());
  }
  state.counters["with_ms"] = median(with) * 1000.0;
  state.counters["sprites_ms"] = median(asSprites) * 1000.0;
  state.counters["without_ms"] = median(without) * 1000.0;
  state.counters["ratio"] = median(with) / median(without);
  state.counters["sprites_ratio"] = median(asSprites) / median(without);
  state.counters["patterns_ms"] = median(patterns) * 1000.0;
  state.counters["patterns_ratio"] = median(patterns) / median(with);
  state.counters["segments"] = static_cast<double>(frame.segments());
}

void busiestShippedMap(benchmark::State& state) {
  GameFrame frame({YULOX_ASSETS_DIR}, "maps.xml", true);
  measure(state, frame);
}

/// The first map of the level file `levels`, written to a temporary folder.
void measureLevels(benchmark::State& state, const std::string& levels) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_frame_levels";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "maps.xml") << levels;
  {
    GameFrame frame({folder.string(), YULOX_ASSETS_DIR}, "maps.xml", false);
    measure(state, frame);
  }
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

void eightRings(benchmark::State& state) {
  measureLevels(state, kEightRings);
}

void eightColourRings(benchmark::State& state) {
  measureLevels(state, colourRings());
}

BENCHMARK(busiestShippedMap)
    ->Name("frame/busiest_shipped_map")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(eightRings)
    ->Name("frame/eight_rings")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(eightColourRings)
    ->Name("frame/eight_colour_rings")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // No sound device is wanted, and none may exist.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const bench::BenchResults results = bench::runAndReport(argc, argv);
  for (const char* name : {"frame/busiest_shipped_map", "frame/eight_rings", "frame/eight_colour_rings"}) {
    const double ratio = results.counter(name, "ratio");
    if (ratio <= 0.0) continue;
    std::printf(
        "%s (%.0f segments): %.2f ms a frame, %.2f ms without the pentagons, ratio %.2f (goal <= 1.3); "
        "pentagons as blended sprites: %.2f ms, ratio %.2f; colour patterns on: %.2f ms, ratio %.2f (goal <= "
        "1.3)\n",
        name, results.counter(name, "segments"), results.counter(name, "with_ms"),
        results.counter(name, "without_ms"), ratio, results.counter(name, "sprites_ms"),
        results.counter(name, "sprites_ratio"), results.counter(name, "patterns_ms"),
        results.counter(name, "patterns_ratio"));
  }
  return 0;
}
