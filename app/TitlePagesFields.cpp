/*
 * Writes the state of the title scene and its level grid into a JSON object that the caller has
 * already opened, reading positions, texts, colours and visibility straight from the scene nodes.
 * One entry point writes the single fields and then calls a helper for each larger part, all on
 * the same writer, so the order of the calls is the order of the keys. Optional parts that do not
 * exist are mostly written as null, so their keys stay in place. The scene is only read, while the
 * sound log is taken from the audio engine.
 */
#include "app/TitlePagesFields.h"

#include <cmath>
#include <string>

#include "app/JsonWriter.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "level/MapReader.h"
#include "menu/TitleMenu.h"
#include "menu/TitleSubmenu.h"

namespace {

/// Design points to 0.01, so that the state reads the same on every build.
float rounded(float points) {
  // Scaling by 100 before rounding keeps two decimals: 12.346 becomes 1234.6, then 1235, then
  // 12.35.
  return std::round(points * 100.0f) / 100.0f;
}

// The casts hand each channel to the writer as a plain number, whatever its own type; the array
// order is red, green, blue.
void writeColor(app::JsonWriter& json, engine::Color3B color) {
  json.beginArray().value(static_cast<int>(color.r)).value(static_cast<int>(color.g));
  json.value(static_cast<int>(color.b)).endArray();
}

/// The text of `node` when it is a label, else "".
std::string textOf(const engine::Node* node) {
  const auto* label = dynamic_cast<const engine::Label*>(node);
  return label != nullptr ? label->getString() : std::string();
}

/// The texts of the children of `node` from `first` on, joined by blanks.
std::string joinedTexts(const engine::Node& node, std::size_t first) {
  std::string text;
  const auto& children = node.getChildren();
  for (std::size_t i = first; i < children.size(); ++i) {
    // The blank waits until there is some text, so empty children at the front leave no leading
    // blank.
    if (!text.empty()) text += ' ';
    text += textOf(children[i]);
  }
  return text;
}

void writeTiles(const TitleMenu& title, app::JsonWriter& json) {
  json.key("tiles");
  if (title.categoryMenu == nullptr) {
    json.null();
    return;
  }
  json.beginObject();
  json.field("visible", title.categoryMenu->isVisible());
  json.field("enabled", title.categoryMenu->isEnabled());
  json.key("items").beginArray();
  for (const engine::Node* child : title.categoryMenu->getChildren()) {
    const auto* tile = dynamic_cast<const engine::MenuItem*>(child);
    // Children that are not menu items get no entry, so an index in "items" need not match the
    // child index.
    if (tile == nullptr) continue;
    // The normal image holds the icon, then the name, percentage and count.
    const auto& parts = tile->getNormalImage()->getChildren();
    json.beginObject();
    json.field("tag", tile->getTag());
    // Each size check guards its own index, so an image with fewer children gives empty strings
    // instead of a read past the end.
    json.field("name", parts.size() > 1 ? textOf(parts[1]) : "");
    json.field("percent", parts.size() > 2 ? textOf(parts[2]) : "");
    json.field("count", parts.size() > 3 ? textOf(parts[3]) : "");
    json.field("x", rounded(tile->getPositionX()));
    json.field("y", rounded(tile->getPositionY()));
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

void writeStrip(const TitleMenu& title, app::JsonWriter& json) {
  json.key("strip").beginObject();
  json.field("y", rounded(title.modeToggleMenu->getPositionY()));
  // The lit button: the selected difficulty's (a press does not change it).
  json.key("highlighted");
  if (title.isModeToggleLit(false)) {
    json.value("normal");
  } else if (title.isModeToggleLit(true)) {
    json.value("hardcore");
  } else {
    json.null();
  }
  json.endObject();
}

// The lock is tested first, so a slot with a visible lock reads "locked" whatever frame it shows.
// The three words must keep different first letters, because writeSlots uses these as codes.
const char* slotState(const engine::Sprite& slot) {
  const engine::Node* lock = slot.getChildByTag(TitleSubmenu::kLockIconTag);
  if (lock != nullptr && lock->isVisible()) return "locked";
  const engine::SpriteFrame* done =
      engine::SpriteFrameCache::instance().getSpriteFrameByName(TitleSubmenu::kDoneSlotFrame);
  // Frames are compared by pointer with the cached one. Without the null test, a slot with no
  // frame would read "done" whenever the cache lacks that frame too.
  return done != nullptr && slot.getSpriteFrame() == done ? "done" : "open";
}

void writeHeadings(const TitleSubmenu& grid, app::JsonWriter& json) {
  json.key("headings").beginArray();
  for (const engine::Node* heading : grid.separatorNode->getChildren()) {
    json.beginObject();
    json.field("name", heading->getChildrenCount() > 0 ? textOf(heading->getChildren()[0]) : "");
    json.key("note");
    // Child 0 is the name and all later children form the note; a heading with the name alone gets
    // null, not an empty string.
    if (heading->getChildrenCount() > 1) {
      json.value(joinedTexts(*heading, 1));
    } else {
      json.null();
    }
    json.field("x", rounded(heading->getPositionX()));
    json.field("y", rounded(heading->getPositionY()));
    json.field("visible", heading->isVisible());
    json.endObject();
  }
  json.endArray();
}

void writeSlots(const TitleSubmenu& grid, app::JsonWriter& json) {
  std::string states;
  json.key("slots").beginArray();
  for (const engine::Node* child : grid.gridNode->getChildren()) {
    const auto* slot = dynamic_cast<const engine::Sprite*>(child);
    if (slot == nullptr) continue;
    const char* state = slotState(*slot);
    // One character per slot in child order, with hidden slots as '-': done, open, hidden, locked
    // gives "do-l".
    states += slot->isVisible() ? state[0] : '-';
    json.beginObject();
    // Tags count from 0 and the written number from 1, so tag 0 is slot 1.
    json.field("n", slot->getTag() + 1);
    json.field("x", rounded(slot->getPositionX()));
    json.field("y", rounded(slot->getPositionY()));
    json.field("state", state);
    json.field("visible", slot->isVisible());
    json.key("color");
    writeColor(json, slot->getColor());
    json.endObject();
  }
  json.endArray();
  json.field("states", states);
}

void writeGrid(const TitleMenu& title, app::JsonWriter& json) {
  json.key("grid");
  const TitleSubmenu* grid = title.levelGrid;
  if (grid == nullptr) {
    json.null();
    return;
  }
  json.beginObject();
  json.field("visible", grid->isVisible());
  json.field("offsetY", rounded(grid->getContentOffset().y));
  json.field("contentHeight", rounded(grid->getContentSize().height));
  json.field("expertLocked", grid->expertLocked);
  json.key("expertMessage");
  // The lock node is touched only when the grid says it is locked, so the order of the two tests
  // matters.
  if (grid->expertLocked && grid->expertLockNode->isVisible()) {
    json.value(joinedTexts(*grid->expertLockNode, 0));
  } else {
    json.null();
  }
  writeHeadings(*grid, json);
  writeSlots(*grid, json);
  json.endObject();
}

/// The sounds started since the last state line, in order.
void writeSounds(app::JsonWriter& json) {
  const std::string log = engine::AudioEngine::takePlayLog();
  json.key("sounds").beginArray();
  std::size_t start = 0;
  // Each newline ends one entry: "a\nb\n" gives "a" and "b", and the search from position 4 then
  // ends the loop. An empty log gives an empty array. The views point into the local copy, which
  // outlives the loop.
  for (std::size_t end = log.find('\n'); end != std::string::npos; end = log.find('\n', start)) {
    json.value(std::string_view(log).substr(start, end - start));
    start = end + 1;
  }
  json.endArray();
}

}  // namespace

// The caller opens and closes the surrounding object. The top bar, back menu, main buttons, bottom
// panel and mode toggle menu are used without a null test, so they must exist before this is
// called.
void writeTitlePagesFields(const TitleMenu& title, app::JsonWriter& json) {
  json.field("topBarY", rounded(title.topBar->getPositionY()));
  json.field("backButtonX", rounded(title.backMenu->getPositionX()));
  json.field("mainButtonsY", rounded(title.mainButtonsMenu->getPositionY()));
  json.key("panel").beginObject();
  json.field("scaleY", rounded(title.bottomPanel->getScaleY()));
  json.key("color");
  writeColor(json, title.bottomPanel->getColor());
  json.endObject();
  json.key("modesTitle");
  if (title.modesTitleLabel != nullptr) {
    json.beginObject();
    json.field("visible", title.modesTitleLabel->isVisible());
    json.field("y", rounded(title.modesTitleLabel->getPositionY()));
    json.endObject();
  } else {
    json.null();
  }
  // Without a reader this key is left out altogether, unlike the parts that become null.
  if (const MapReader* reader = MapReader::getInstance())
    json.field("selectedSubmap", reader->selectedSubmap);
  writeTiles(title, json);
  writeStrip(title, json);
  writeGrid(title, json);
  writeSounds(json);
  json.key("loading");
  const engine::Node* overlay = title.getChildByTag(TitleMenu::kLoadingOverlayTag);
  // Null means no overlay or an empty one; an overlay whose first child is not a label gives an
  // empty string.
  if (overlay != nullptr && overlay->getChildrenCount() > 0) {
    json.value(textOf(overlay->getChildren()[0]));
  } else {
    json.null();
  }
}
