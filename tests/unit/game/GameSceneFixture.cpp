/*
 * Builds the world a game scene needs, runs the scene and drives it by hand. SetUp resets the
 * director and installs the store, the scripted host, the seed and the level reader; start then
 * selects a map and runs the scene, and step moves time on. Nothing advances between steps, so a
 * test decides exactly when frames happen. Touches go straight to the dispatcher without running a
 * frame.
 */
#include "tests/unit/game/GameSceneFixture.h"

#include <memory>

#include "common/SceneFactory.h"
#include "engine/base/Ref.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "level/MapReader.h"
#include "menu/TitleMenu.h"

namespace {

engine::Director& director() {
  return engine::Director::getInstance();
}

}  // namespace

void GameSceneFixture::SetUp() {
  director().reset();
  SceneFactory::registerScenes(&HelloWorld::createScene, &TitleMenu::createScene);
  director().setFrameSize({1080.0f, 1920.0f});
  director().setDesignResolutionSize(960.0f, 1706.0f);
  // The fixture folder holds only its maps.xml and comes first.
  engine::FileUtils::instance().setSearchPaths({YULOX_TEST_DATA_DIR "/game", YULOX_ASSETS_DIR});
  engine::KeyValueStore::instance().openInMemory();
  for (const char* sheet : {"sheet_ui", "sheet_ui2", "sheet_particles"}) {
    // A failed ASSERT leaves only SetUp itself; a test that calls SetUp by hand goes on after it.
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string(sheet) + ".plist",
                                                                             std::string(sheet) + ".png"));
  }
  // The host's clock is the director's total time, so it moves only with the steps. The second
  // callback writes into this fixture and must not outlive it.
  auto scripted =
      std::make_unique<ScriptedHost>([] { return static_cast<float>(director().getTotalTime()); },
                                     [this](const std::string& line) { hostCalls.push_back(line); });
  // Taken before the move, which leaves the unique_ptr empty.
  host = scripted.get();
  engine::HostBridge::install(std::move(scripted));
  engine::Random::seed(7);
  MapReader* reader = MapReader::create("maps.xml");
  ASSERT_NE(reader, nullptr);
  MapReader::resetInstance(reader);
  (void)engine::AudioEngine::takePlayLog();
}

// The plain host replaces the one that captured this fixture. hostCalls is not cleared, so a test
// that repeats SetUp still finds the calls of earlier rounds.
void GameSceneFixture::TearDown() {
  director().reset();
  MapReader::resetInstance();
  engine::HostBridge::install(std::make_unique<ScriptedHost>());
  engine::AutoreleasePool::instance().drain();
  engine::KeyValueStore::instance().close();
}

void GameSceneFixture::start(int position, int category) {
  MapReader* reader = MapReader::getInstance();
  reader->selectWorld(0);
  // The category comes before the position, which counts within that category's list, and both
  // come before the scene is created.
  reader->selectedCategory = category;
  reader->selectSubmap(position);
  scene = HelloWorld::createScene();
  ASSERT_NE(scene, nullptr);
  director().runWithScene(scene);
  game = currentScene;
  ASSERT_NE(game, nullptr);
}

void GameSceneFixture::step(float seconds) {
  // A little slack so that a timer due at exactly `seconds` has fired.
  float left = seconds + 1e-4f;
  // For 0.1 s this runs six full frames and a last one of about 0.0001 s; even step(kFrame)
  // therefore runs the main loop twice.
  while (left > 0.0f) {
    const float dt = left < kFrame ? left : kFrame;
    director().mainLoopStep(dt);
    left -= dt;
  }
}

void GameSceneFixture::touchDown(float x, float y) {
  director().getEventDispatcher().dispatchTouchBegan({x, y});
}

void GameSceneFixture::touchUp(float x, float y) {
  director().getEventDispatcher().dispatchTouchEnded({x, y});
}

void GameSceneFixture::tap(float x, float y) {
  touchDown(x, y);
  touchUp(x, y);
}

engine::Size GameSceneFixture::visible() {
  return director().getVisibleSize();
}

void GameSceneFixture::setHost(const std::string& name, const std::string& value) {
  ASSERT_TRUE(host->set(name, value));
}

std::vector<std::string> GameSceneFixture::hostCallsOf(const std::string& method) const {
  std::vector<std::string> found;
  // The closing quote keeps a longer method name with the same beginning from matching.
  const std::string key = "\"host\":\"" + method + "\"";
  for (const std::string& line : hostCalls) {
    if (line.find(key) != std::string::npos) found.push_back(line);
  }
  return found;
}
