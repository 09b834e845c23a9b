#include "app/HelperScene.h"

#include <array>
#include <string>

#include "app/AppDelegate.h"
#include "app/JsonWriter.h"
#include "app/SceneFields.h"
#include "common/PlayerOptions.h"
#include "common/SoundEffects.h"
#include "engine/action/Actions.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "level/MapReader.h"
#include "menu/TitleMenu.h"

namespace {

/// The level file the game cannot run without.
constexpr const char* kLevelFile = "maps.xml";
/// The sprite sheets, in loading order: NAME.plist lists the frames of NAME.png.
constexpr std::array<const char*, 3> kSheets{"sheet_ui", "sheet_ui2", "sheet_particles"};

int checkNetStateRuns = 0;
int callRealGameRuns = 0;

/// What the player is told when the level file cannot be read.
std::string levelFileFailure(const engine::SAXParser::Error& error) {
  std::string message = "cannot start: the level file " + std::string(kLevelFile);
  if (error.line > 0) {
    return message + " is broken at line " + std::to_string(error.line) + ", column " +
           std::to_string(error.column) + " (" + error.message + ")";
  }
  return message + " cannot be read (" + error.message + ")";
}

/// The level database, reading the level file on the first request; null
/// after telling the player why it cannot be read.
MapReader* obtainLevelDatabase() {
  // The first request of the single instance, done here so that a failure
  // can say where the file broke.
  MapReader* reader = MapReader::createEmpty();
  if (!reader->parseXMLFile(kLevelFile)) {
    AppDelegate::failStart(levelFileFailure(reader->getParseError()));
    return nullptr;
  }
  MapReader::resetInstance(reader);
  return MapReader::getInstance();
}

/// Adds the frames of sheet `name` and gives its texture linear filtering. A
/// missing sheet has been reported by the caches and leaves its frames out.
void loadSheet(const std::string& name) {
  const std::string texture = name + ".png";
  (void)engine::SpriteFrameCache::instance().addSpriteFramesWithFile(name + ".plist", texture);
  if (engine::Texture* loaded = engine::TextureCache::instance().getTextureForKey(texture)) {
    loaded->setFilter(engine::TextureFilter::Linear);
  }
}

}  // namespace

HelperScene* HelperScene::create() {
  return engine::createAutoreleased<HelperScene>();
}

bool HelperScene::init() {
  if (!engine::Scene::init()) return false;
  setName(kSceneName);
  return true;
}

void HelperScene::checkNetState() {
  ++checkNetStateRuns;
  stopAllActions();  // ends the endless poll: this runs once
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(kHandOverDelay), engine::CallFunc::create([this] { callRealGame(); })}));
}

void HelperScene::callRealGame() {
  ++callRealGameRuns;
  MapReader* reader = obtainLevelDatabase();
  if (reader == nullptr) return;
  reader->patchDoneList();
  PlayerOptions::current().load();

  engine::AudioEngine::preload(kClickSound);
  engine::Director& director = engine::Director::getInstance();
  director.setClearColor(engine::Color4F(reader->menuColors.background));
  engine::Texture::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
  for (const char* sheet : kSheets) loadSheet(sheet);

  if (engine::Scene* title = TitleMenu::createScene()) director.replaceScene(title);
}

int HelperScene::getCheckNetStateRuns() {
  return checkNetStateRuns;
}

int HelperScene::getCallRealGameRuns() {
  return callRealGameRuns;
}

void HelperScene::registerSceneFields() {
  app::registerSceneFields(kSceneName, [](const engine::Scene& scene, app::JsonWriter& json) {
    const auto* label = scene.getChildren().empty()
                            ? nullptr
                            : dynamic_cast<const engine::Label*>(scene.getChildren().front());
    json.field("label", label != nullptr ? label->getString() : std::string());
    json.field("checkNetState", checkNetStateRuns);
    json.field("callRealGame", callRealGameRuns);
  });
}
