// The game-mode menu: four tiles with animated icons and progress, their
// slides, the tile handler and the normal/hardcore strip.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ModeNames.h"
#include "common/Screen.h"
#include "common/SoundEffects.h"
#include "common/TextFit.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "level/MapReader.h"
#include "menu/TitleMenu.h"
#include "menu/TitleMenuStyle.h"
#include "menu/TitleSubmenu.h"

using engine::Color3B;
using engine::Label;
using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

/// The tallest a tile's name may stand above the tile: the gap between the rows.
constexpr float kTileNameHeight = 80.0f;
/// The part of the title's line box its lower-case letters fill: the rest,
/// leading above and below, may reach over the names and the bar.
constexpr float kTitleInkShare = 0.6f;
/// "game modes" stands at this fraction of the visible height where it has room.
constexpr float kModesTitleShare = 0.85f;

constexpr const char* kTileFrame = "mSubBox26ProzentOpacity.png";
constexpr std::uint8_t kTileOpacity = 66;
constexpr std::uint8_t kTileSelectedOpacity = 120;
constexpr Color3B kTileTextColor{242, 238, 227};
constexpr Color3B kPercentColor{255, 185, 50};
constexpr int kModesTitleSize = 146;
constexpr int kTileNameSize = 68;
constexpr int kTileNumberSize = 60;
constexpr int kCategoryMenuZ = 20;
/// Seconds of a tile slide, and the bottom row's delay (seconds).
constexpr float kSlideSeconds = 1.0f;
constexpr float kBottomRowDelay = 0.2f;
/// Seconds the strip takes to come down under the top bar.
constexpr float kStripMoveSeconds = 0.1f;
/// Expansion arrows: distance from the centre, jump height (points), jumps per
/// leap, seconds of the leap and of the pause after it.
constexpr float kArrowRadius = 94.0f;
constexpr float kArrowJumpHeight = 45.0f;
constexpr int kArrowJumps = 2;
constexpr float kArrowJumpSeconds = 1.0f;
constexpr float kArrowPauseSeconds = 1.0f;
/// Radius (points) at which the go-round satellite circles.
constexpr float kSatelliteRadius = 86.0f;

/// The least room between the bottom row of tiles and the bottom strip.
constexpr float kTilesFloorGap = 20.0f;

/// Where a tile (tag 1 to 4) sits: it is anchored at the corner that faces the
/// point (W / 2, `middle`), so the four meet around it with gaps of 60 and 80.
struct TileGeometry {
  Vec2 anchor;
  Vec2 home;
  Vec2 parked;  // half a screen beyond the left or right edge
  float delay;  // seconds before a slide starts: the bottom row follows
};

TileGeometry tileGeometry(int tag, Size visible, float middle) {
  const bool left = tag % 2 == 1;
  const bool top = tag <= 2;
  const float y = middle + (top ? 40.0f : -40.0f);
  return {Vec2{left ? 1.0f : 0.0f, top ? 0.0f : 1.0f},
          Vec2{visible.width / 2.0f + (left ? -30.0f : 30.0f), y},
          Vec2{left ? -0.5f * visible.width : 1.5f * visible.width, y}, top ? 0.0f : kBottomRowDelay};
}

/// Adds a sprite of `frame` to `parent` at `position` and returns it.
Node* addSprite(Node* parent, const char* frame, Vec2 position = {}) {
  Node* sprite = titleSprite(frame);
  sprite->setPosition(position);
  parent->addChild(sprite);
  return sprite;
}

/// Turns `node` by `degrees` (clockwise) every `seconds`, forever.
void spin(Node* node, float degrees, float seconds) {
  node->runAction(engine::RepeatForever::create(engine::RotateBy::create(seconds, degrees)));
}

/// One expansion arrow: a holder turned by `degrees` carrying the arrow 94
/// out along its upward axis, turned back so the arrow keeps its drawn
/// direction, leaping outward and back twice a second then resting a second.
void addExpansionArrow(Node* icon, const char* frame, float degrees) {
  Node* holder = Node::create();
  holder->setRotation(degrees);
  icon->addChild(holder);
  Node* arrow = addSprite(holder, frame, {0.0f, kArrowRadius});
  arrow->setRotation(-degrees);
  arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
      {engine::JumpBy::create(kArrowJumpSeconds, Vec2{0.0f, 0.0f}, kArrowJumpHeight, kArrowJumps),
       engine::DelayTime::create(kArrowPauseSeconds)})));
}

Label* makeLabel(const std::string& text, int size, Color3B color, Vec2 anchor, Vec2 position) {
  Label* label = Label::createWithTTF(text, kTitleFont, static_cast<float>(size));
  label->setColor(color);
  label->setAnchorPoint(anchor);
  label->setPosition(position);
  return label;
}

/// A tile background: the frame at `opacity`.
Node* tileBackground(std::uint8_t opacity) {
  Node* background = titleSprite(kTileFrame);
  background->setOpacity(opacity);
  return background;
}

/// Stops the tiles' motions and slides them from parked to home (`toHome`) or
/// from home to parked, the bottom row a little later.
void slideTiles(engine::Menu* tiles, bool toHome, float middle) {
  if (tiles == nullptr) return;
  const Size visible = visibleSize();
  for (int tag = 1; tag <= static_cast<int>(GameMode::normalCount); ++tag) {
    Node* tile = tiles->getChildByTag(tag);
    if (tile == nullptr) continue;
    tile->stopAllActions();
    const TileGeometry geometry = tileGeometry(tag, visible, middle);
    tile->setPosition(toHome ? geometry.parked : geometry.home);
    tile->runAction(
        engine::Sequence::create({engine::DelayTime::create(geometry.delay),
                                  engine::EaseExponentialOut::create(engine::MoveTo::create(
                                      kSlideSeconds, toHome ? geometry.home : geometry.parked))}));
  }
}

}  // namespace

void TitleMenu::createCategoryMenu() {
  const Size visible = visibleSize();
  modesTitleLabel = Label::createWithTTF("game modes", kTitleFont,
                                         static_cast<float>(scaledFontSize(kModesTitleSize, visible.height)));
  tilesMiddleY = tilesMiddle(modesTitleLabel->getTextSize().height);
  const GameWorld* world = MapReader::getInstance()->getSelectedWorld();
  std::vector<engine::MenuItem*> tiles;
  for (int i = 0; i < static_cast<int>(GameMode::normalCount); ++i) {
    const int expert = i + GameMode::classicExpert;
    const int total =
        world != nullptr
            ? static_cast<int>(world->getMapsByCategory(i).size() + world->getMapsByCategory(expert).size())
            : 0;
    const int done =
        world != nullptr ? world->countDoneForCategory(i) + world->countDoneForCategory(expert) : 0;
    engine::MenuItem* tile = getCategoryItem(kNormalModeNames[static_cast<std::size_t>(i)], total, done, i);
    const int tag = i + 1;
    const TileGeometry geometry = tileGeometry(tag, visible, tilesMiddleY);
    tile->setAnchorPoint(geometry.anchor);
    tile->setPosition(geometry.home);
    tile->setTag(tag);
    tile->setName(kNormalModeNames[static_cast<std::size_t>(i)]);
    tiles.push_back(tile);
  }
  categoryMenu = engine::Menu::create();
  for (engine::MenuItem* tile : tiles) categoryMenu->addChild(tile);
  categoryMenu->setAnchorPoint({0.0f, 0.0f});
  categoryMenu->setPosition(0.0f, 0.0f);

  // Between the top row's names and the top bar, as high as the room around
  // its place allows.
  const float y = modesTitleHome().y;
  const float room = 2.0f * std::max(0.0f, std::min(y - tileNamesTop(),
                                                    visible.height - topBar->getContentSize().height - y));
  fitToBox(modesTitleLabel, screenTextRoom(), room / kTitleInkShare);
  addChild(modesTitleLabel, kCategoryMenuZ);
  addChild(categoryMenu, kCategoryMenuZ);
}

float TitleMenu::tileNamesTop() const {
  const float tileHeight = titleSprite(kTileFrame)->getContentSize().height;
  return tilesMiddleY + 40.0f + tileHeight + kTileNameHeight - 5.0f;
}

float TitleMenu::tilesMiddle(float titleHeight) const {
  const Size visible = visibleSize();
  const float tileHeight = titleSprite(kTileFrame)->getContentSize().height;
  const float middle = visible.height / 2.0f;
  const float namesTop = middle + 40.0f + tileHeight + kTileNameHeight - 5.0f;
  const float barBottom = visible.height - topBar->getContentSize().height;
  const float missing = kTitleInkShare * titleHeight - (barBottom - namesTop);
  const float spare = middle - 40.0f - tileHeight - (kStripHeight + kTilesFloorGap);
  return middle - std::clamp(std::min(missing, spare), 0.0f, middle);
}

engine::Vec2 TitleMenu::modesTitleHome() const {
  const Size visible = visibleSize();
  const float usual = kModesTitleShare * visible.height;
  const float namesTop = tileNamesTop();
  const float barBottom = visible.height - topBar->getContentSize().height;
  // The usual place where the title fits there, else the middle of the room.
  const float height = modesTitleLabel != nullptr ? modesTitleLabel->getTextSize().height : 0.0f;
  const float roomThere = 2.0f * std::min(usual - namesTop, barBottom - usual);
  const float y =
      roomThere >= kTitleInkShare * height || barBottom <= namesTop ? usual : 0.5f * (namesTop + barBottom);
  return {visible.width / 2.0f, y};
}

engine::MenuItem* TitleMenu::getCategoryItem(const std::string& name, int total, int done, int index) {
  const float visibleHeight = visibleSize().height;
  const int percent = total > 0 ? done * 100 / total : 0;
  const std::string percentText = std::to_string(percent) + "%";
  const std::string countText = std::to_string(done) + "/" + std::to_string(total);
  const int nameSize = scaledFontSize(kTileNameSize, visibleHeight);
  const int numberSize = scaledFontSize(kTileNumberSize, visibleHeight);

  Node* normal = tileBackground(kTileOpacity);
  Node* selected = tileBackground(kTileSelectedOpacity);
  for (Node* background : {normal, selected}) {
    const Size size = background->getContentSize();
    const float middle = size.width / 2.0f;
    Node* icon = getIconNode(index);
    icon->setPosition(middle, size.height / 2.0f);
    background->addChild(icon);
    // A tile's texts keep to the tile's width; the name, which stands above
    // the tile, also to the gap between the rows.
    Label* nameLabel = makeLabel(name, nameSize, kTileTextColor, {0.5f, 0.0f}, {middle, size.height - 5.0f});
    fitToBox(nameLabel, size.width, kTileNameHeight);
    background->addChild(nameLabel);
    for (Label* label :
         {makeLabel(percentText, numberSize, kPercentColor, {0.5f, 1.0f}, {middle, size.height - 7.0f}),
          makeLabel(countText, numberSize, kTileTextColor, {0.5f, 0.0f}, {middle, 7.0f})}) {
      fitToWidth(label, size.width);
      background->addChild(label);
    }
  }
  return engine::MenuItem::create(normal, selected,
                                  [this, index](engine::MenuItem*) { selectCategory(index); });
}

Node* TitleMenu::getIconNode(int index) {
  Node* icon = Node::create();
  switch (index) {
    case 0:
      addSprite(icon, "mSubClassic1.png");
      spin(addSprite(icon, "mSubClassic2dark.png"), 360.0f, 2.0f);
      spin(addSprite(icon, "mSubClassic3dark.png"), -360.0f, 3.0f);
      break;
    case 1:
      addSprite(icon, "mSubTermination2.png");
      spin(addSprite(icon, "mSubTermination1dark.png"), 360.0f, 2.0f);
      break;
    case 2:
      addSprite(icon, "mSubExpansion1.png");
      spin(addSprite(icon, "mSubExpansion2dark.png"), 360.0f, 3.0f);
      addExpansionArrow(icon, "mSubExpansionArrow1.png", -45.0f);
      addExpansionArrow(icon, "mSubExpansionArrow2.png", 45.0f);
      addExpansionArrow(icon, "mSubExpansionArrow3.png", 135.0f);
      addExpansionArrow(icon, "mSubExpansionArrow4.png", -135.0f);
      break;
    case 3: {
      addSprite(icon, "mSubGoRound1.png");
      spin(addSprite(icon, "mSubGoRound2dark.png"), 360.0f, 3.0f);
      Node* holder = Node::create();
      addSprite(holder, "mSubGoRound3.png", {0.0f, kSatelliteRadius});
      icon->addChild(holder);
      spin(holder, -360.0f, 4.0f);
      break;
    }
    default:
      break;
  }
  return icon;
}

void TitleMenu::slideCategoryTilesOut() {
  slideTiles(categoryMenu, false, tilesMiddleY);
}

void TitleMenu::slideCategoryTilesIn() {
  slideTiles(categoryMenu, true, tilesMiddleY);
}

void TitleMenu::selectCategory(int index) {
  playSoundEffect(kClickSound);
  categoryMenu->setEnabled(false);
  MapReader* reader = MapReader::getInstance();
  reader->selectedCategory = index;
  lightModeToggle(false);
  modeToggleMenu->stopAllActions();
  modeToggleMenu->runAction(engine::MoveTo::create(
      kStripMoveSeconds, Vec2{0.0f, visibleSize().height - topBar->getContentSize().height - kStripHeight}));
  headerLabel->setString(std::string("ruzezor ") + categoryName(reader->selectedCategory));
  slideCategoryTilesOut();
  showLevelMenu();
}

void TitleMenu::hcModeSelected(bool hardcore) {
  MapReader* reader = MapReader::getInstance();
  int category = reader->selectedCategory;
  lightModeToggle(hardcore);
  const bool expert = (category & GameMode::classicExpert) != 0;
  if (hardcore == expert) return;
  category = hardcore ? category | GameMode::classicExpert : category - GameMode::classicExpert;
  reader->selectedCategory = category;
  playSoundEffect(kClickSound);
  if (levelGrid == nullptr) return;
  levelGrid->reloadData();
  levelGrid->scrollToTop(topBar->getContentSize().height);
}
