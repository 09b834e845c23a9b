#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/SceneFactory.h"
#include "engine/base/Ref.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "game/HelloWorld.h"
#include "level/MapReader.h"
#include "menu/TitleMenu.h"
#include "tests/unit/engine/platform/TempFolder.h"

/// The title scene's test stage: a reset director, the given search paths
/// (default: the shipped assets), a fresh progress store, the shipped sprite
/// sheets and an empty play log. SetUp reads no level file and runs no scene:
/// `readLevels` and `runTitle` do, when a test is ready for them.
class TitleSceneFixture : public ::testing::Test {
protected:
  /// One frame of the default frame rate (seconds).
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit TitleSceneFixture(std::vector<std::string> paths = {YULOX_ASSETS_DIR})
      : searchPaths(std::move(paths)) {}

  void SetUp() override {
    director().reset();
    SceneFactory::registerScenes(&HelloWorld::createScene, &TitleMenu::createScene);
    engine::FileUtils::instance().setSearchPaths(searchPaths);
    ASSERT_TRUE(engine::KeyValueStore::instance().open(storeFolder.path().string()));
    for (const char* sheet : {"sheet_ui", "sheet_ui2", "sheet_particles"}) {
      ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string(sheet) + ".plist",
                                                                               std::string(sheet) + ".png"));
    }
    (void)engine::AudioEngine::takePlayLog();
  }

  void TearDown() override {
    director().reset();
    MapReader::resetInstance();
    engine::AutoreleasePool::instance().drain();
    engine::KeyValueStore::instance().close();
  }

  static engine::Director& director() { return engine::Director::getInstance(); }

  /// Reads maps.xml (first found on the search paths) as the level database.
  static void readLevels() {
    MapReader* reader = MapReader::create("maps.xml");
    ASSERT_NE(reader, nullptr);
    MapReader::resetInstance(reader);
  }

  /// Runs a new title scene on a screen 960 points wide and `visibleHeight` high; sets `scene` and `title`.
  void runTitle(float visibleHeight = 1706.0f) {
    director().setFrameSize({960.0f, visibleHeight});
    scene = TitleMenu::createScene();
    ASSERT_NE(scene, nullptr);
    director().runWithScene(scene);
    title = currentTitleMenu;
    ASSERT_NE(title, nullptr);
  }

  static void runFrames(int count) {
    for (int i = 0; i < count; ++i) director().mainLoopStep(kFrame);
  }

  engine::test::TempFolder storeFolder;  // holds the progress store
  engine::Scene* scene = nullptr;        // the running scene; the director holds it
  TitleMenu* title = nullptr;            // its layer

private:
  std::vector<std::string> searchPaths;  // where FileUtils looks, first first
};
