#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTouchListener.h"

namespace engine {

/// A button with a normal and a selected image, for a `Menu`.
///
/// The images are any nodes; the item adds them as its children at its
/// lower-left corner (each image's anchor becomes (0, 0), its position (0, 0))
/// and takes the normal image's content size as its own. The selected image
/// shows instead of the normal one while the item is selected; without one, or
/// when both are the same node, the normal image stays (no pressed look).
/// Anchor (0.5, 0.5): an item's position names its centre.
class MenuItem : public Node {
public:
  /// Receives the item that was activated.
  using Callback = std::function<void(MenuItem*)>;

  /// `normalImage` must not be null; `selectedImage` may be null or the same
  /// node. The images must have no parent. Autoreleased.
  static MenuItem* create(Node* normalImage, Node* selectedImage, Callback callback);

  /// Shows the selected image (the menu calls it while a touch is on the item).
  void selected();
  /// Shows the normal image again.
  void unselected();
  /// Runs the call-back if the item is enabled. The item stays alive during
  /// the call even if the call-back removes it.
  void activate();

  /// A disabled item takes no touches and is not activated. Default enabled.
  /// Disabling a selected item unselects it.
  void setEnabled(bool enabled);
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  [[nodiscard]] bool isSelected() const { return selected_; }
  void setCallback(Callback callback) { callback_ = std::move(callback); }

  [[nodiscard]] Node* getNormalImage() const { return normalImage_; }
  [[nodiscard]] Node* getSelectedImage() const { return selectedImage_; }

  /// True when `worldPoint` (design points of the screen) lies on the item's
  /// content rectangle in its own space, edges included.
  [[nodiscard]] bool containsWorldPoint(Vec2 worldPoint) const;

protected:
  MenuItem(Node* normalImage, Node* selectedImage, Callback callback);
  bool init() override;

  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);

private:
  void showImages();

  Node* normalImage_;    // child of this item
  Node* selectedImage_;  // child of this item, or nullptr
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

/// A node holding menu items that turns one touch at a time into presses.
///
/// While running, a menu listens to touches with the scene-graph priority of
/// itself (drawn on top, asked first) and swallows the touches it claims. It
/// claims a touch that starts on an enabled, visible item (edges included) of
/// an enabled menu whose ancestors are all visible; the topmost item wins.
/// That item alone belongs to the touch: it is selected while the touch stays
/// on it, unselected when the touch moves off, selected again when it comes
/// back, and activated when the touch ends on it (if item and menu are still
/// enabled, visible and together then). A cancelled touch unselects without
/// activation. The call-back may remove the menu or replace the scene.
///
/// Anchor (0, 0) and it ignores the anchor for positioning (both settable);
/// position (0, 0), content size (0, 0). Items are added with `addChild`;
/// children that are not items take no touches.
class Menu : public Node {
public:
  /// An empty menu. Autoreleased.
  static Menu* create();
  /// A menu holding `items` in this order. Autoreleased.
  static Menu* createWithItems(std::initializer_list<MenuItem*> items);

  /// A disabled menu claims no new touch; a touch already claimed ends
  /// without activation. Default enabled.
  void setEnabled(bool enabled);
  [[nodiscard]] bool isEnabled() const { return enabled_; }

  /// The item the touch in progress started on, or nullptr.
  [[nodiscard]] MenuItem* getTrackedItem() const { return trackedItem_.get(); }

  // --- touch steps (the menu's listener calls these; touch-location in
  // design points of the screen, y up) ---------------------------------------
  /// True when the menu claims the touch.
  bool touchBegan(Vec2 location);
  void touchMoved(Vec2 location);
  void touchEnded(Vec2 location);
  void touchCancelled();

  void onEnter() override;
  void onExit() override;

protected:
  Menu() = default;
  bool init() override;

  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);

private:
  /// The topmost enabled, visible item under `location`, or nullptr.
  [[nodiscard]] MenuItem* itemAt(Vec2 location) const;
  /// True when the menu and all its ancestors are visible.
  [[nodiscard]] bool isShown() const;
  /// True when `item` is still one of this menu's items, it and the menu are
  /// enabled and shown, and `location` lies on it.
  [[nodiscard]] bool isLiveAt(const MenuItem& item, Vec2 location) const;

  RefPtr<MenuItem> trackedItem_;  // the claimed touch's item, kept alive meanwhile
  bool enabled_ = true;
  SceneTouchListener touchListener_;  // attached while running
};

}  // namespace engine
