/*
 * Writes the title scene's own fields into a JSON object that the caller has already opened. The
 * writer is registered under the scene's name; when called, it finds the title layer among the
 * scene's children, then reads that layer's nodes and the level database before handing over to
 * the pages' fields.
 */
#include "app/TitleSceneFields.h"

#include "app/HelperScene.h"
#include "app/JsonWriter.h"
#include "app/SceneFields.h"
#include "app/TitlePagesFields.h"
#include "level/MapReader.h"
#include "menu/TitleMenu.h"

namespace {

/// The title layer of `scene`, or null.
const TitleMenu* titleLayerOf(const engine::Scene& scene) {
  for (const engine::Node* child : scene.getChildren()) {
    // Only direct children are looked at, and the first match wins.
    if (const auto* layer = dynamic_cast<const TitleMenu*>(child)) return layer;
  }
  return nullptr;
}

// The key is written even for a null menu, so a reader can tell null from a disabled menu's false.
void writeMenuEnabled(app::JsonWriter& json, const char* name, const engine::Menu* menu) {
  json.key(name);
  if (menu != nullptr) {
    json.value(menu->isEnabled());
  } else {
    json.null();
  }
}

/// The box of `node` in design points of the screen: [x, y, width, height].
void writeWorldBox(app::JsonWriter& json, const engine::Node& node) {
  const engine::Size size = node.getContentSize();
  // Converting both corners puts the node's scaling into the size: 100 points wide at half scale
  // gives 50.
  const engine::Vec2 lowerLeft = node.convertToWorldSpace({0.0f, 0.0f});
  const engine::Vec2 upperRight = node.convertToWorldSpace({size.width, size.height});
  json.beginArray().value(lowerLeft.x).value(lowerLeft.y);
  json.value(upperRight.x - lowerLeft.x).value(upperRight.y - lowerLeft.y).endArray();
}

void writeTitleFields(const engine::Scene& scene, app::JsonWriter& json) {
  const TitleMenu* title = titleLayerOf(scene);
  // Without a title layer no key is written at all, not even as null.
  if (title == nullptr) return;
  json.field("pageState", title->pageState);
  if (const MapReader* reader = MapReader::getInstance()) {
    json.field("soundOn", reader->soundOn);
    json.field("selectedWorld", reader->selectedWorld);
    json.field("selectedCategory", reader->selectedCategory);
    json.field("selectedDifficulty", reader->selectedDifficulty);
  }
  // Read from the visible button, not from `soundOn`, so a mismatch between the two shows.
  json.field("soundButton", title->soundOnItem->isVisible() ? "on" : "off");
  app::writeOptionsField(json);
  json.field("header", title->headerLabel->getString());
  json.key("menusEnabled").beginObject();
  writeMenuEnabled(json, "start", title->startMenu);
  writeMenuEnabled(json, "mainButtons", title->mainButtonsMenu);
  writeMenuEnabled(json, "back", title->backMenu);
  writeMenuEnabled(json, "modeToggle", title->modeToggleMenu);
  writeMenuEnabled(json, "category", title->categoryMenu);
  json.endObject();
  // The emptiness check must precede `front()`, which is undefined on an empty list; the key is
  // then left out.
  if (title->startMenu != nullptr && !title->startMenu->getChildren().empty()) {
    json.key("startButton");
    writeWorldBox(json, *title->startMenu->getChildren().front());
  }
  json.key("startUp").beginObject();
  json.field("checkNetState", HelperScene::getCheckNetStateRuns());
  json.field("callRealGame", HelperScene::getCallRealGameRuns());
  json.endObject();
  writeTitlePagesFields(*title, json);  // the game-mode menu's and the level grid's
}

}  // namespace

// The writer has internal linkage, so other files reach it only through this registration.
void registerTitleSceneFields() {
  app::registerSceneFields(TitleMenu::kSceneName, writeTitleFields);
}
