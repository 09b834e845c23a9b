#include "app/SolverStage.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/AppDelegate.h"
#include "app/PlayCommand.h"
#include "common/SceneFactory.h"
#include "common/ScriptedHost.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "game/HelloWorld.h"
#include "game/ShellSegment.h"
#include "level/MapReader.h"
#include "menu/TitleMenu.h"
#include "menu/TitleSubmenu.h"

namespace app {

namespace {

/// The seed of rand() and the engine's random engine at the start of every run.
constexpr unsigned kRunSeed = 1;
/// The screen of the runs: the headless driver's default.
constexpr engine::Size kScreen{1080.0f, 1920.0f};
constexpr float kFrameTime = 1.0f / static_cast<float>(SolverStage::kFramesPerSecond);

long long frameCount = 0;  // frames run by SolverStage in this process

engine::Director& director() {
  return engine::Director::getInstance();
}

/// Hits a segment still takes before it breaks; 0 for deadly ones.
int hitsOf(int code, bool colorMap) {
  if (code == 1) return 0;
  if (code == 2 && !colorMap) return 2;
  return 1;
}

/// A director with no scene, on the runs' screen, drawing nothing.
void resetDirector() {
  director().reset();
  director().setFrameSize(kScreen);
  director().setDesignResolutionSize(AppDelegate::kDesignResolution.width,
                                     AppDelegate::kDesignResolution.height);
  director().setDrawingEnabled(false);
}

}  // namespace

std::string SolverStage::setUp(const std::string& path, const std::string& assetsFolder) {
  const std::filesystem::path file(path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return "cannot read '" + path + "'";
  const std::string folder = file.parent_path().empty() ? std::string(".") : file.parent_path().string();
  // The level file's folder comes first, so that its name is found there.
  engine::FileUtils::instance().setSearchPaths({folder, assetsFolder});
  engine::KeyValueStore::instance().openInMemory();
  // The desktop host's answers: no banner (so balls start at y = 128), no close request.
  auto host = std::make_unique<ScriptedHost>();
  (void)host->set("missing", "getBannerRatio");
  engine::HostBridge::install(std::move(host));
  // The two scenes start each other through this seam, as in the program.
  SceneFactory::registerScenes(&HelloWorld::createScene, &TitleMenu::createScene);

  MapReader* reader = MapReader::createEmpty();
  if (!reader->parseXMLFile(file.filename().string())) {
    const engine::SAXParser::Error& parse = reader->getParseError();
    engine::AutoreleasePool::instance().drain();
    return "cannot read '" + path + "'" +
           (parse.line > 0 ? " (line " + std::to_string(parse.line) + ": " + parse.message + ")" : "");
  }
  reader->soundOn = false;  // no sound changes a rule
  MapReader::resetInstance(reader);

  resetDirector();
  engine::Texture::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
  for (const char* sheet : {"sheet_ui", "sheet_ui2", "sheet_particles"}) {
    if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string(sheet) + ".plist",
                                                                      std::string(sheet) + ".png")) {
      return "cannot read the sprite sheet '" + std::string(sheet) + "' of the assets in '" + assetsFolder +
             "'";
    }
  }
  return {};
}

void SolverStage::tearDown() {
  director().reset();
  MapReader::resetInstance();
  engine::HostBridge::install(std::make_unique<ScriptedHost>());
  engine::AutoreleasePool::instance().drain();
  engine::KeyValueStore::instance().close();
}

MapProgress SolverStage::progressOf(const HelloWorld& game) {
  MapProgress progress;
  const std::vector<engine::Node*>& rings = game.mapNode->getChildren();
  progress.rings = static_cast<int>(rings.size());
  for (const engine::Node* ring : rings) {
    progress.left.push_back(-1 - ring->getTag());  // opens each ring's part
    for (const engine::Node* child : ring->getChildren()) {
      if (const auto* segment = dynamic_cast<const ShellSegment*>(child)) {
        progress.hitPoints += hitsOf(segment->shellType, game.isColor);
        progress.left.push_back(segment->getTag() * 256 + segment->shellType);
      }
    }
  }
  for (const engine::Node* line : game.linesNode->getChildren()) {
    if (line->getTag() == HelloWorld::kLeavingLineTag) continue;
    progress.left.push_back(-1000000);  // opens each line's part
    for (const engine::Node* child : line->getChildren()) {
      if (const auto* segment = dynamic_cast<const ShellSegment*>(child)) {
        progress.hitPoints += segment->shellType == 1 ? 0 : 1;  // a line segment breaks at its first hit
        progress.left.push_back(segment->getTag() * 256 + segment->shellType);
      }
    }
  }
  if (game.isExpansion) progress.expansions = std::max(0, progress.rings - game.expandedRings);
  if (game.isColor || game.isGoRound)
    progress.balls = static_cast<int>(game.ballQueueNode->getChildrenCount());
  return progress;
}

bool SolverStage::acceptsShot(const HelloWorld& game) {
  return !game.inputLocked && !game.ballInFlight && !game.gameOverShown && game.mapReady &&
         !game.titleStartItem->isEnabled() && !game.touchDown;
}

RunResult SolverStage::run(int category, int position, const std::vector<int>& taps, int stopFrame,
                           bool untilSettled) {
  resetDirector();
  std::srand(kRunSeed);
  engine::Random::seed(kRunSeed);
  MapReader* reader = MapReader::getInstance();
  reader->selectWorld(0);
  reader->selectedCategory = category;
  reader->selectSubmap(position);

  RunResult result;
  // The game scene comes in as a slot of the level grid brings it: made while
  // another scene runs, then the fade through black (what starts at its making
  // and what waits for its entry keep the distance they have in the game).
  director().runWithScene(engine::Scene::create());
  director().mainLoopStep(kFrameTime);
  engine::Scene* scene = HelloWorld::createScene();
  if (scene == nullptr || currentScene == nullptr) return result;
  director().replaceScene(scene, TitleSubmenu::kStartFadeSeconds, engine::Color3B::black());
  HelloWorld* game = currentScene;
  const int mapIndex = game->mapIndex;
  engine::EventDispatcher& events = director().getEventDispatcher();

  std::size_t next = 0;      // the next tap
  bool waitingRest = false;  // the last tap's ball is out
  const int limit = stopFrame > 0 ? stopFrame : (taps.empty() ? 0 : taps.back()) + kSettleLimit;
  for (int frame = 1; frame <= limit; ++frame) {
    const bool tapping = next < taps.size() && taps[next] == frame;
    if (tapping) {
      if (!acceptsShot(*game)) result.shotRefused = true;
      events.dispatchTouchBegan(kTapPoint);
    }
    const std::size_t ballsBefore = game->ballsNode->getChildrenCount();
    director().mainLoopStep(kFrameTime);
    ++frameCount;
    result.frame = frame;
    if (tapping) {
      events.dispatchTouchEnded(kTapPoint);
      ++next;
      if (game->ballsNode->getChildrenCount() <= ballsBefore) result.shotRefused = true;
      waitingRest = next == taps.size();
    }
    if (game->mapIndex != mapIndex) {  // the stage-cleared step moved the selection on
      result.end = RunEnd::Cleared;
      break;
    }
    if (game->gameOverShown) {
      result.end = RunEnd::Died;
      break;
    }
    if (result.unlockFrame == 0 && acceptsShot(*game)) result.unlockFrame = frame;
    if (waitingRest && game->ballsNode->getChildrenCount() == 0 && acceptsShot(*game)) {
      waitingRest = false;
      result.readyFrame = frame;
      if (untilSettled) break;
    }
    if (taps.empty() && untilSettled && result.unlockFrame != 0) break;
  }
  if (result.end != RunEnd::Cleared) result.progress = progressOf(*game);
  return result;
}

long long SolverStage::framesRun() {
  return frameCount;
}

std::optional<int> SolverStage::playOffset(int category, int position) {
  const RunResult direct = run(category, position, {}, 0, true);
  if (direct.unlockFrame == 0) return std::nullopt;
  resetDirector();
  std::srand(kRunSeed);
  engine::Random::seed(kRunSeed);
  engine::Scene* title = TitleMenu::createScene();
  if (title == nullptr) return std::nullopt;
  director().runWithScene(title);
  director().mainLoopStep(kFrameTime);  // the title is on stage
  HelloWorld* before = currentScene;
  if (!playLevelSlot(category, position).empty()) return std::nullopt;
  for (int frame = 1; frame <= kSettleLimit; ++frame) {
    director().mainLoopStep(kFrameTime);
    HelloWorld* game = currentScene;
    if (game != nullptr && game != before && game->isRunning() && acceptsShot(*game)) {
      return frame - direct.unlockFrame;
    }
  }
  return std::nullopt;
}

}  // namespace app
