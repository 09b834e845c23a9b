/*
 * Shows the maps of the selected world and category as a scrolling grid of numbered slots, split
 * by headings that may still be locked. reloadData reads the selection from MapReader, lets
 * GridLayout compute the places and then fills or hides the slots, so the selection has to be set
 * before it runs. A touch darkens a slot and remembers it in pressedSlot; its release schedules
 * menuItemClicked, which covers the scene with a loading overlay and then replaces it with the
 * game scene. An expert mode that is still locked shows a message above the grid and takes no
 * taps.
 */
#include "menu/TitleSubmenu.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ModeNames.h"
#include "common/SceneFactory.h"
#include "common/Screen.h"
#include "common/SoundEffects.h"
#include "common/TextFit.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "level/LevelLimits.h"
#include "level/MapReader.h"
#include "menu/GridLayout.h"
#include "menu/TitleMenu.h"
#include "menu/TitleMenuStyle.h"

using engine::Color3B;
using engine::Label;
using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

/// Fixed font sizes of the grid (design points, not scaled).
constexpr float kHeadingNameSize = 90.0f;
constexpr float kHeadingNoteSize = 48.0f;
constexpr float kMessageSize = 72.0f;
/// The number label's size is this x k.
constexpr int kNumberSize = 72;
/// Seconds a tapped slot stays dark, then takes to return to its colour.
constexpr float kTapDarkSeconds = 0.9f;
constexpr float kTapTintSeconds = 0.1f;
// Above the main page (9), the grid (19) and the main buttons (21).
constexpr int kLoadingOverlayZ = 120;
/// Key of the overlay's one-frame wait before it builds the game scene.
constexpr const char* kStartGameKey = "startGame";
constexpr float kLoadingTextSize = 72.0f;

// Null both without a reader and when the reader has no selected world, so callers need only one
// check.
GameWorld* selectedWorld() {
  const MapReader* reader = MapReader::getInstance();
  return reader != nullptr ? reader->getSelectedWorld() : nullptr;
}

int selectedCategory() {
  const MapReader* reader = MapReader::getInstance();
  return reader != nullptr ? reader->selectedCategory : GameMode::classic;
}

/// A label of the grid in `color`, readable over the grid's background.
Label* makeLabel(const std::string& text, float size, Color3B color, Vec2 anchor) {
  Label* label = Label::createWithTTF(text, kTitleFont, size);
  label->setColor(color);
  keepReadable(label, color, kGridBackground);
  label->setAnchorPoint(anchor);
  return label;
}

/// The number label of a slot: its first child.
Label* numberLabelOf(Sprite* slot) {
  // The cast relies on getMenuItemForIndex, which adds the number right after making the slot. The
  // lock icon joins later with the same z and so stays behind it in the list.
  return static_cast<Label*>(slot->getChildren().front());
}

Color3B darkened(Color3B color) {
  // The fraction is cut off: 255 becomes 178.
  auto scale = [](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * 0.7); };
  return {scale(color.r), scale(color.g), scale(color.b)};
}

}  // namespace

TitleSubmenu* TitleSubmenu::create() {
  const Size visible = visibleSize();
  return engine::createAutoreleased<TitleSubmenu>(Size(visible.width, kViewHeightFactor * visible.height),
                                                  engine::Layer::create());
}

TitleSubmenu::TitleSubmenu(Size viewSize, Node* container) : ScrollView(viewSize, container) {}

// Sets the state before reloadData reads it. As the grid is filled here already, showLevelMenu
// reloads only a grid that existed before.
bool TitleSubmenu::init() {
  if (!ScrollView::init()) return false;
  setBounceable(true);
  Node* content = getContainer();
  gridNode = Node::create();
  gridNode->setAnchorPoint({0.0f, 0.0f});
  gridNode->setPosition(0.0f, 0.0f);
  content->addChild(gridNode);
  expertLockNode = Node::create();
  content->addChild(expertLockNode);
  separatorNode = Node::create();
  content->addChild(separatorNode);
  pressedSlot = nullptr;
  expertLocked = false;
  isExpert = false;
  reloadData();
  return true;
}

// --- building ------------------------------------------------------------------

void TitleSubmenu::reloadData() {
  const int category = selectedCategory();
  // Expert is a bit on top of the normal mode. Once it is known to be set, subtracting it below
  // gives the normal mode whose done maps open this one.
  isExpert = (category & GameMode::classicExpert) != 0;
  // The slot may stand for another map after the reload, so the press is forgotten before anything
  // is rebuilt.
  if (pressedSlot != nullptr) {
    pressedSlot->setColor(Color3B::white());
    pressedSlot = nullptr;
  }

  const GameWorld* world = selectedWorld();
  int done = 0;  // done maps that open the sections; expert modes have none
  if (isExpert) {
    // The count stops at kExpertOpeningCount, so reaching that number means open, and a locked
    // mode has at least one map missing.
    expertDoneCount = countDoneUpTo(category - GameMode::classicExpert, kExpertOpeningCount);
    expertLocked = expertDoneCount < kExpertOpeningCount;
    // Has to run before the layout input is filled, which reads the message's height.
    if (expertLocked) updateHCLabelNode();
  } else {
    expertLocked = false;
    done = world != nullptr ? world->countDoneForCategory(category) : 0;
  }

  const RefList<CategorySeperator> separators =
      world != nullptr ? world->getSeperators(category) : RefList<CategorySeperator>{};
  // Headings are made anew on each reload, while slots are kept and reused.
  separatorNode->removeAllChildren();
  expertLockNode->setVisible(expertLocked);
  // A list longer than any level design would hold shows its first maps only.
  const std::size_t listed = world != nullptr ? world->categoryMaps[GameMode::listIndex(category)].size() : 0;
  const auto positions = static_cast<int>(LevelLimits::capped(listed, LevelLimits::kMaxGridSlots));

  GridLayout::Input input;
  input.positions = positions;
  input.width = visibleSize().width;
  input.viewHeight = getViewSize().height;
  input.extraTopGap = expertLocked ? expertLockNode->getContentSize().height : 0.0f;
  input.lockedFromStart = expertLocked;
  for (const auto& separator : separators) {
    // With 15 maps done, a section that needs 20 gets a note of 5 missing and is locked. One that
    // needs 10 gets -5, which means no note.
    Node* heading = createHeading(separator->name, separator->need - done);
    separatorNode->addChild(heading);
    input.headings.push_back({separator->value, heading->getContentSize().height, separator->need > done});
  }
  // Slots of a longer list shown earlier are walked too, to be hidden.
  input.slotLimit = std::max(positions, static_cast<int>(slots.size()));

  const GridLayout layout = GridLayout::compute(input);
  setContentSize(Size(input.width, layout.contentHeight));
  if (expertLocked) {
    // Heights count from the bottom, so the message goes at the top end: with 3000 of content and
    // a message of 300 it stands at 2700.
    expertLockNode->setPosition(0.0f, layout.contentHeight - expertLockNode->getContentSize().height);
  }
  const std::vector<Node*>& headings = separatorNode->getChildren();
  for (std::size_t j = 0; j < headings.size(); ++j) {
    // The headings were added in the order of input.headings, so index j means the same section in
    // both lists. One without a position in the layout is hidden.
    headings[j]->setVisible(layout.headingPositions[j].has_value());
    if (layout.headingPositions[j]) headings[j]->setPosition(*layout.headingPositions[j]);
  }
  for (int i = 0; i < positions; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // Null when the slot's frame could not be loaded; the grid then goes on without that slot.
    if (Sprite* slot = getMenuItemForIndex(i, layout.slotLocked[index]))
      slot->setPosition(layout.slotCentres[index]);
  }
  // Slots past the end are hidden, not removed, so that a longer list can use them again.
  for (int i = positions; i < input.slotLimit; ++i) slots[static_cast<std::size_t>(i)]->setVisible(false);
}

void TitleSubmenu::scrollToTop(float topBarHeight) {
  // The offset moves the content down until its top stands below the bar and the strip. With 1920
  // visible, 3000 of content, a bar of 150 and a strip of 100 it is -1330. Shorter content of 1000
  // would give 670 and is held at 0. The content size comes from reloadData, which has to run
  // first.
  const float y = visibleSize().height - getContentSize().height - topBarHeight - TitleMenu::kStripHeight;
  setContentOffset(Vec2{getContentOffset().x, y < 0.0f ? y : 0.0f});
}

Sprite* TitleSubmenu::getMenuItemForIndex(int position, bool locked) {
  // Looked up by position, not by tag: a grid of n slots opens in linear time.
  const auto index = static_cast<std::size_t>(position);
  Sprite* slot = index < slots.size() ? slots[index] : nullptr;
  if (slot == nullptr) {
    slot = Sprite::createWithSpriteFrameName(kSlotFrame);
    if (slot == nullptr) return nullptr;
    const float numberSize = static_cast<float>(TitleMenu::scaledFontSize(kNumberSize, visibleSize().height));
    // The label counts from 1, but the slot's tag is the position from 0. The touch code reads
    // that tag back to find the map.
    Label* number = Label::createWithTTF(std::to_string(position + 1), kTitleFont, numberSize);
    const Size size = slot->getContentSize();
    fitToWidth(number, size.width - 2.0f * kTextMargin);
    number->setPosition(size.width / 2.0f, size.height / 2.0f);
    slot->addChild(number);
    slot->setName("slot " + std::to_string(position + 1));
    gridNode->addChild(slot, 0, position);
    if (slots.size() <= index) slots.resize(index + 1, nullptr);
    slots[index] = slot;
  }
  slot->setVisible(true);

  Label* number = numberLabelOf(slot);
  // The lock icon is made when the slot is first locked and from then on only shown or hidden.
  Node* lock = slot->getChildByTag(kLockIconTag);
  if (locked) {
    if (lock == nullptr) {
      lock = Sprite::createWithSpriteFrameName(kLockFrame);
      if (lock != nullptr) {
        const Size size = slot->getContentSize();
        lock->setPosition(size.width / 2.0f, size.height / 2.0f);
        slot->addChild(lock, 0, kLockIconTag);
      }
    }
    if (lock != nullptr) lock->setVisible(true);
    number->setVisible(false);
    // A reused slot may still have the done look of another category, so colour and frame are both
    // put back.
    slot->setColor(Color3B::white());
    slot->setSpriteFrame(kSlotFrame);
    return slot;
  }

  if (lock != nullptr) lock->setVisible(false);
  number->setVisible(true);
  GameMap* map = mapAtPosition(position);
  // A position without a map looks like an open map that is not done.
  if (map != nullptr && map->isDone()) {
    slot->setSpriteFrame(kDoneSlotFrame);
    slot->setColor(kDoneColor);
    number->setColor(Color3B::white());
  } else {
    slot->setSpriteFrame(kSlotFrame);
    slot->setColor(Color3B::white());
    number->setColor(kTextGrey);
  }
  // Comes last because it compares the number's colour with the slot's, and both are settled only
  // now.
  keepReadable(number, number->getColor(), slot->getColor());
  return slot;
}

// Builds a section's heading around x = 0: the name alone when nothing is missing, otherwise with
// a note under it. The origin is the middle of the name in the first case and the seam between
// name and note in the second.
Node* TitleSubmenu::createHeading(const std::string& name, int missing) const {
  Node* heading = Node::create();
  heading->setAnchorPoint({0.0f, 0.0f});
  Label* nameLabel = makeLabel(name, kHeadingNameSize, kTextGrey, {0.5f, 0.5f});
  fitToWidth(nameLabel, screenTextRoom());
  heading->addChild(nameLabel);
  const float viewWidth = getViewSize().width;
  if (missing <= 0) {
    heading->setContentSize(Size(viewWidth, nameLabel->getContentSize().height));
    return heading;
  }

  Label* complete = makeLabel("complete", kHeadingNoteSize, kTextGrey, {0.0f, 1.0f});
  Label* count = makeLabel(std::to_string(missing), kHeadingNoteSize, kDoneColor, {0.0f, 1.0f});
  Label* rest = makeLabel("more levels to unlock", kHeadingNoteSize, kTextGrey, {0.0f, 1.0f});
  Label* const note[] = {complete, count, rest};
  // The 20 stands for the two gaps of 10 between three words. The returned factor shrinks the gaps
  // as much as the words, and the widths are read only afterwards.
  const float gap = 10.0f * fitRowToWidth(note, 20.0f, screenTextRoom());
  const float completeWidth = complete->getContentSize().width;
  const float countWidth = count->getContentSize().width;
  const float width = completeWidth + countWidth + rest->getContentSize().width + 2.0f * gap;
  const int halfWidth = static_cast<int>(width) / 2;  // the width truncated, then halved toward zero
  // A row 605.7 wide is cut to 605 and halved to 302, so it starts at -302.
  const auto x0 = static_cast<float>(-halfWidth);
  complete->setPosition(x0, 0.0f);
  count->setPosition(x0 + completeWidth + gap, 0.0f);
  rest->setPosition(x0 + completeWidth + 2.0f * gap + countWidth, 0.0f);
  heading->addChild(complete);
  heading->addChild(count);
  heading->addChild(rest);
  // The name now stands on the origin, and the note hangs below it from its top anchors.
  nameLabel->setAnchorPoint({0.5f, 0.0f});
  heading->setContentSize(
      Size(viewWidth, nameLabel->getContentSize().height + complete->getContentSize().height));
  return heading;
}

// Builds the two-line message of a locked expert mode. It reads expertDoneCount, so reloadData has
// to count first.
void TitleSubmenu::updateHCLabelNode() {
  expertLockNode->removeAllChildren();
  const int category = selectedCategory();
  Label* complete = makeLabel("complete", kMessageSize, kTextGrey, {0.0f, 0.0f});
  Label* count = makeLabel(std::to_string(kExpertOpeningCount - expertDoneCount), kMessageSize, kDoneColor,
                           {0.0f, 0.0f});
  Label* moreFrom = makeLabel("more levels from", kMessageSize, kTextGrey, {0.0f, 0.0f});
  Label* mode = makeLabel(normalModeNameOfExpert(category), kMessageSize, kTitleOrange, {0.0f, 1.0f});
  Label* toUnlock = makeLabel("to unlock this mode", kMessageSize, kTextGrey, {0.0f, 1.0f});
  for (Label* label : {complete, count, moreFrom, mode, toUnlock}) expertLockNode->addChild(label);

  const float width = visibleSize().width;
  expertLockNode->setAnchorPoint({0.0f, 0.0f});
  expertLockNode->setContentSize(Size(width, 3.0f * complete->getContentSize().height));
  const float middle = expertLockNode->getContentSize().height / 2.0f;
  const float centre = width / 2.0f;

  // Each line shrinks as a whole (words and gaps) where it is wider than the screen.
  Label* const first[] = {complete, count, moreFrom};
  const float gap1 = 10.0f * fitRowToWidth(first, 20.0f, screenTextRoom());
  const float completeWidth = complete->getContentSize().width;
  const float countWidth = count->getContentSize().width;
  const int line1 =
      static_cast<int>(completeWidth + countWidth + moreFrom->getContentSize().width + 2.0f * gap1) / 2;
  // On a width of 1080, a row of 701 gives a half of 350 and starts at 190.
  const float x1 = centre - static_cast<float>(line1);
  complete->setPosition(x1, middle);
  count->setPosition(x1 + completeWidth + gap1, middle);
  moreFrom->setPosition(x1 + completeWidth + gap1 + countWidth + gap1, middle);

  Label* const second[] = {mode, toUnlock};
  // Two words have a single gap, hence 10 here and not 20.
  const float gap2 = 10.0f * fitRowToWidth(second, 10.0f, screenTextRoom());
  const float modeWidth = mode->getContentSize().width;
  const int line2 = static_cast<int>(modeWidth + toUnlock->getContentSize().width + gap2) / 2;
  const float x2 = centre - static_cast<float>(line2);
  mode->setPosition(x2, middle);
  toUnlock->setPosition(x2 + modeWidth + gap2, middle);
}

// --- queries -------------------------------------------------------------------

bool TitleSubmenu::isMapDone(int position) const {
  // Tells whether a position is open, not whether its map is finished: each section that starts at
  // or before it must have its need met. If a section at 20 needs 15 and 12 maps are done,
  // position 19 is open and 20 is not. Without a world nothing is barred.
  const GameWorld* world = selectedWorld();
  if (world == nullptr) return true;
  const int category = selectedCategory();
  const int done = world->countDoneForCategory(category);
  for (const auto& separator : world->getSeperators(category)) {
    if (separator->value <= position && separator->need > done) return false;
  }
  return true;
}

Color3B TitleSubmenu::getNormalButtonColor2() const {
  // The answer depends on pressedSlot, so callers have to ask before they clear it. With no slot
  // pressed the result is kDoneColor.
  if (pressedSlot != nullptr) {
    GameMap* map = mapAtPosition(pressedSlot->getTag());
    if (map == nullptr || !map->isDone()) return Color3B::white();
  }
  return kDoneColor;
}

Sprite* TitleSubmenu::slotAt(Vec2 location) const {
  for (Node* child : gridNode->getChildren()) {
    if (!child->isVisible()) continue;
    // The anchor is taken as the slot's centre.
    const Vec2 centre = child->convertToWorldSpace(child->getAnchorPointInPoints());
    const Size size = child->getContentSize();
    const float left = centre.x - size.width / 2.0f;
    const float bottom = centre.y - size.height / 2.0f;
    // The left and bottom edges are outside and the right and top edges inside, so slots that
    // touch never both claim a point. A slot from 100 to 150 is missed at 100 and hit at 150.
    if (left < location.x && location.x <= left + size.width && bottom < location.y &&
        location.y <= bottom + size.height) {
      return static_cast<Sprite*>(child);
    }
  }
  return nullptr;
}

GameMap* TitleSubmenu::mapAtPosition(int position) {
  const GameWorld* world = selectedWorld();
  // Null also for a position past the end of the list. A world that was found proves that the
  // reader exists, so the reader is used below without a check.
  if (world == nullptr || position < 0) return nullptr;
  // The world's own list, not a copy: this runs once per slot.
  const std::vector<int>& list = world->categoryMaps[GameMode::listIndex(selectedCategory())];
  if (static_cast<std::size_t>(position) >= list.size()) return nullptr;
  return MapReader::getInstance()->mapAt(list[static_cast<std::size_t>(position)]);
}

// Stops as soon as the limit is reached, so the result tells whether the limit is met, not how
// many maps are done in all.
int TitleSubmenu::countDoneUpTo(int mode, int limit) {
  const GameWorld* world = selectedWorld();
  if (world == nullptr) return 0;
  const MapReader* reader = MapReader::getInstance();
  int done = 0;
  for (int index : world->getMapsByCategory(mode)) {
    if (done >= limit) break;
    GameMap* map = reader->mapAt(index);
    if (map != nullptr && map->isDone()) ++done;
  }
  return done;
}

// --- touches -------------------------------------------------------------------

void TitleSubmenu::holdTaps(float seconds) {
  // The call-back is empty because the pending timer itself is the guard: isHoldingTaps only asks
  // whether it is still scheduled.
  scheduleOnce([](float) {}, seconds, kEntryGuardKey);
}

bool TitleSubmenu::isHoldingTaps() const {
  return isScheduled(kEntryGuardKey);
}

void TitleSubmenu::releasePressedSlot() {
  if (pressedSlot == nullptr) return;
  // The colour is read before the pointer is cleared, since it depends on the pressed slot's map.
  pressedSlot->setColor(getNormalButtonColor2());
  pressedSlot = nullptr;
}

bool TitleSubmenu::onTouchBegan(Vec2 location) {
  if (!ScrollView::onTouchBegan(location)) return false;
  releasePressedSlot();
  // True even though no slot reacts, so the touch stays with the grid and can still scroll it.
  if (expertLocked || isHoldingTaps()) return true;
  Sprite* slot = slotAt(location);
  if (slot != nullptr && isMapDone(slot->getTag())) {
    slot->setColor(darkened(slot->getColor()));
    pressedSlot = slot;
  }
  return true;
}

void TitleSubmenu::onTouchMoved(Vec2 location) {
  ScrollView::onTouchMoved(location);
  // Once the touch counts as a scroll, the slot gets its colour back and the release will start
  // nothing.
  if (pressedSlot != nullptr && isTouchMoved()) releasePressedSlot();
}

void TitleSubmenu::onTouchEnded(Vec2 location) {
  if (isVisible() && !isTouchMoved() && !expertLocked && !isHoldingTaps()) {
    // The slot is looked up again where the finger lifts.
    if (Sprite* slot = slotAt(location)) {
      // Has to be read while pressedSlot is still set; afterwards a map not done would come back
      // in the done colour.
      const Color3B resting = getNormalButtonColor2();
      const int position = slot->getTag();
      if (isMapDone(position)) {
        slot->setColor(darkened(resting));
        slot->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kTapDarkSeconds), engine::TintTo::create(kTapTintSeconds, resting)}));
        // A delay of zero leaves the touch handler first and starts the map from the scheduler.
        scheduleOnce([this, position](float) { menuItemClicked(position); }, 0.0f, kTaggingItemKey);
        // Cleared so that the release below does not undo the dark colour, which the sequence
        // above takes back after 0.9 seconds.
        pressedSlot = nullptr;
      }
    }
  }
  releasePressedSlot();
  ScrollView::onTouchEnded(location);
}

void TitleSubmenu::onTouchCancelled(Vec2 location) {
  releasePressedSlot();
  ScrollView::onTouchCancelled(location);
}

// --- starting a map ------------------------------------------------------------

void TitleSubmenu::menuItemClicked(int position) {
  MapReader* reader = MapReader::getInstance();
  if (reader == nullptr) return;
  // The choice is stored and the click is played before the lock is checked, so both happen for a
  // closed section too.
  reader->selectSubmap(position);
  playSoundEffect(kClickSound);
  if (!isMapDone(position)) return;  // behind a section not unlocked yet

  const Size visible = visibleSize();
  engine::LayerColor* overlay = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
  overlay->setTag(TitleMenu::kLoadingOverlayTag);
  Label* loading = Label::createWithTTF("Loading...", kTitleFont, kLoadingTextSize);
  fitToWidth(loading, screenTextRoom());
  loading->setPosition(visible.width / 2.0f, visible.height / 2.0f);
  overlay->addChild(loading);
  // The call-back waits for the next frame, so that the frame in which it
  // runs draws the overlay before the game scene is built (which blocks).
  overlay->runAction(engine::CallFunc::create([overlay] {
    // The timer runs on the overlay itself, which is also the node that the action captured.
    overlay->scheduleOnce(
        [](float) {
          // Cleared before the game scene is built, so code that runs during the build finds no
          // title menu.
          currentTitleMenu = nullptr;
          if (engine::Scene* scene = SceneFactory::createGameScene()) {
            engine::Director::getInstance().replaceScene(scene, TitleSubmenu::kStartFadeSeconds,
                                                         Color3B::black());
          }
        },
        0.0f, kStartGameKey);
  }));
  assert(getParent() != nullptr);
  // The overlay goes to the grid's parent, so it does not scroll with the content. The grid must
  // therefore already be in the title scene.
  getParent()->addChild(overlay, kLoadingOverlayZ);
}
