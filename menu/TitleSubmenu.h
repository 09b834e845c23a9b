#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/ScrollView.h"
#include "level/GameMode.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine
class GameMap;

/// The level grid: a vertically scrolling grid of numbered slots, five to a
/// row, one per map of the selected mode (`MapReader::selectedCategory`) in the
/// selected world. Done maps show a done slot, maps behind a section not yet
/// unlocked show a lock, separators of the level file put headings between the
/// rows, and an expert mode stays closed behind a message until 25 maps of its
/// normal mode are done. A tap (not a drag) on an open slot selects its map and
/// starts the game scene.
///
/// The view is W wide and kViewHeightFactor x H high (W, H: the visible size in
/// design points); placed at the title layer's origin it reaches from the
/// bottom edge to just under the title's normal/hardcore strip. Cell sizes and
/// most font sizes are fixed design points.
///
/// The slot of list position i is a sprite with tag i in `gridNode`; its first
/// child is its number label, its lock icon (made on first need) has tag
/// kLockIconTag. Slots are kept and reused by tag across rebuilds; headings and
/// the expert-lock message are rebuilt.
class TitleSubmenu : public engine::ScrollView {
public:
  /// Cell width and height of a slot (design points).
  static constexpr float kCellSize = 175.0f;
  static constexpr int kColumns = 5;
  /// View height as a fraction of the visible height (1417 / 1706).
  static constexpr float kViewHeightFactor = 0.8305979f;
  static constexpr int kLockIconTag = 3312;
  /// Sprite frames of an open or locked slot, a done slot and the lock icon.
  static constexpr const char* kSlotFrame = "mLvlSlot.png";
  static constexpr const char* kDoneSlotFrame = "mLvlSlotDone.png";
  static constexpr const char* kLockFrame = "mLockSlot.png";
  /// Key of the one-frame deferred start of a map.
  static constexpr const char* kTaggingItemKey = "TaggingItem";
  /// Key of the short time after the grid appears in which its slots take no tap.
  static constexpr const char* kEntryGuardKey = "entryGuard";
  /// Seconds of the fade through black into the game scene when a slot starts a map.
  static constexpr float kStartFadeSeconds = 0.5f;
  /// Done maps of the normal mode that open its expert variant.
  static constexpr int kExpertOpeningCount = GameMode::expertOpeningCount;
  /// Slot colour of a done map, and of the digits of an open one.
  static constexpr engine::Color3B kDoneColor{40, 192, 211};
  /// Grey of the headings' text, the numbers of open slots and the messages.
  static constexpr engine::Color3B kTextGrey{123, 121, 115};

  /// A grid for the current selection (reloadData has run). Autoreleased.
  static TitleSubmenu* create();

  /// Rebuilds slots, headings and the expert lock for the current selection.
  /// Leaves the scroll position to the caller.
  void reloadData();
  /// The slot of list `position` (0-based), made visible; created (and added
  /// to `gridNode`) on first use. `locked` shows the lock instead of the
  /// number. nullptr only when the slot image is missing from the sheets.
  engine::Sprite* getMenuItemForIndex(int position, bool locked);
  /// Scrolls so that the first row stands just under the title's strip, which
  /// hangs `topBarHeight` + 128 below the screen's top: the container's y is
  /// H - content height - topBarHeight - 128 when that is negative, else 0.
  void scrollToTop(float topBarHeight);
  /// The slots take no tap (no press, no start; the content still scrolls)
  /// for the next `seconds`: the grid's entry motion, so that the second tap
  /// of a double tap on a mode tile starts nothing.
  void holdTaps(float seconds);
  /// True while `holdTaps` is in force.
  [[nodiscard]] bool isHoldingTaps() const;
  /// Builds the expert-lock message in `expertLockNode` for `expertDoneCount`.
  void updateHCLabelNode();
  /// True when no separator of the selected mode closes `position` (a
  /// separator closes every position >= its value while fewer than its need
  /// maps of the mode are done). It does not ask whether the map is done.
  [[nodiscard]] bool isMapDone(int position) const;
  /// The resting colour of `pressedSlot`: white when a slot is pressed and its
  /// map is not done, the done colour otherwise (also with no slot pressed).
  [[nodiscard]] engine::Color3B getNormalButtonColor2() const;
  /// Selects the map of `position` and, if its section is open, covers the
  /// title layer (the grid's parent) with the loading overlay, which is drawn
  /// for one frame before it builds the game scene and fades over to it
  /// (0.5 s via black). When no game scene can be made the overlay stays.
  void menuItemClicked(int position);

  /// The slot under `location` (design points of the screen): the first
  /// visible one in child order whose rectangle, centred on its anchor point
  /// and the size of the slot, holds it (left < x <= right, bottom < y <= top).
  [[nodiscard]] engine::Sprite* slotAt(engine::Vec2 location) const;

  // --- hooks: the scroll view's touch steps, with the slots' presses --------
  bool onTouchBegan(engine::Vec2 location) override;
  void onTouchMoved(engine::Vec2 location) override;
  void onTouchEnded(engine::Vec2 location) override;
  void onTouchCancelled(engine::Vec2 location) override;

protected:
  TitleSubmenu(engine::Size viewSize, engine::Node* container);
  bool init() override;

  template <class T, class... Args>
  friend T* engine::createAutoreleased(Args&&... args);

private:
  /// The map at list `position` of the selected mode, or nullptr.
  [[nodiscard]] static GameMap* mapAtPosition(int position);
  /// Done count of the first maps of `mode` in list order, stopping at `limit`.
  [[nodiscard]] static int countDoneUpTo(int mode, int limit);
  /// Builds the heading of one separator; `missing` maps still to be done to
  /// open it (0 or less: open).
  [[nodiscard]] engine::Node* createHeading(const std::string& name, int missing) const;
  /// Gives the pressed slot its resting colour and forgets it.
  void releasePressedSlot();

public:
  engine::Node* gridNode = nullptr;        // the slots, tag = list position; anchor (0, 0) at (0, 0)
  std::vector<engine::Sprite*> slots;      // the slots of gridNode by list position (the graph owns them)
  engine::Node* expertLockNode = nullptr;  // the expert-lock message; shown only while expertLocked
  engine::Node* separatorNode = nullptr;   // one heading per separator, in separator order
  engine::Sprite* pressedSlot = nullptr;   // the slot darkened under the finger, or nullptr
  bool expertLocked = false;               // the selected expert mode is still closed
  bool isExpert = false;                   // the selected mode is an expert mode
  int expertDoneCount = 0;                 // done normal maps counted towards opening (0 to 25)
};
