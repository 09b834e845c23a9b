// Reads arbitrary bytes as the level file and plays every map of every list
// it makes for a few hundred frames, shooting now and then: the game must
// build and play whatever the file says, and never crash, hang, read out of
// bounds or exhaust memory.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/ScriptedHost.h"
#include "engine/base/Ref.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/HelloWorld.h"
#include "level/GameMode.h"
#include "level/MapReader.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerMap = 300;
constexpr int kShotEvery = 40;       // frames between two taps on the lower screen
constexpr std::size_t kMaxMaps = 6;  // maps played per input, so that one input stays quick

/// The folder of the level file under test, first on the search paths.
fs::path& levelFolder() {
  static fs::path folder;
  return folder;
}

engine::Director& director() {
  return engine::Director::getInstance();
}

int modeOfList(std::size_t list) {
  return list < GameMode::normalCount
             ? static_cast<int>(list)
             : GameMode::classicExpert + static_cast<int>(list - GameMode::normalCount);
}

void play(int world, int mode, int position) {
  MapReader* reader = MapReader::getInstance();
  reader->selectWorld(world);
  reader->selectedCategory = mode;
  reader->selectSubmap(position);
  director().reset();
  director().setFrameSize({1080.0f, 1920.0f});
  director().setDesignResolutionSize(960.0f, 1706.0f);
  engine::Scene* scene = HelloWorld::createScene();
  if (scene == nullptr) return;
  director().runWithScene(scene);
  for (int frame = 0; frame < kFramesPerMap && !director().isEnded(); ++frame) {
    if (frame % kShotEvery == kShotEvery - 1) {
      director().getEventDispatcher().dispatchTouchBegan({480.0f, 300.0f});
      director().getEventDispatcher().dispatchTouchEnded({480.0f, 300.0f});
    }
    director().mainLoopStep(kFrame);
  }
  director().reset();
  engine::AutoreleasePool::instance().drain();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::AudioEngine::setSilent(true);
  std::string pattern = (fs::temp_directory_path() / "yulox-fuzz-level-XXXXXX").string();
  levelFolder() = mkdtemp(pattern.data());
  engine::FileUtils::instance().setSearchPaths({levelFolder().string(), YULOX_ASSETS_DIR});
  engine::KeyValueStore::instance().openInMemory();
  for (const char* sheet : {"sheet_ui", "sheet_ui2", "sheet_particles"}) {
    if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string(sheet) + ".plist",
                                                                      std::string(sheet) + ".png")) {
      abort();  // the shipped sheets are missing: nothing to test
    }
  }
  engine::HostBridge::install(std::make_unique<ScriptedHost>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(levelFolder() / "maps.xml", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  MapReader* created = MapReader::create("maps.xml");
  if (created == nullptr) return 0;
  const engine::RefPtr<MapReader> reader(created);
  MapReader::resetInstance(reader.get());
  std::size_t played = 0;
  for (std::size_t world = 0; world < reader->worlds.size() && played < kMaxMaps; ++world) {
    for (std::size_t list = 0; list < GameMode::listCount && played < kMaxMaps; ++list) {
      const std::size_t maps = reader->worlds[world]->categoryMaps[list].size();
      for (std::size_t position = 0; position < maps && played < kMaxMaps; ++position, ++played) {
        play(static_cast<int>(world), modeOfList(list), static_cast<int>(position));
      }
    }
  }
  MapReader::resetInstance();
  engine::AutoreleasePool::instance().drain();
  engine::KeyValueStore::instance().openInMemory();  // no progress carries over to the next input
  return 0;
}
