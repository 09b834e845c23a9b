/*
 * Turns one touch at a time into a press on a menu item. touchBegan picks an item and holds a
 * reference to it in trackedItem_; touchMoved re-tests that item alone, and touchEnded or
 * touchCancelled lets go of it. The pressed look and the activation rest on the same isLiveAt
 * test, so an item hidden, disabled or removed during the touch is not activated. The listener is
 * attached from onEnter to onExit.
 */
#include "engine/scene/Menu.h"

#include <cassert>

namespace engine {

// --- MenuItem ----------------------------------------------------------------

MenuItem* MenuItem::create(Node* normalImage, Node* selectedImage, Callback callback) {
  // One node used for both images would be added twice by init and fail addChild's no-parent
  // assertion, so the duplicate becomes null.
  return createAutoreleased<MenuItem>(normalImage, selectedImage == normalImage ? nullptr : selectedImage,
                                      std::move(callback));
}

MenuItem::MenuItem(Node* normalImage, Node* selectedImage, Callback callback)
    : normalImage_(normalImage), selectedImage_(selectedImage), callback_(std::move(callback)) {}

bool MenuItem::init() {
  assert(normalImage_ != nullptr);
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  for (Node* image : {normalImage_, selectedImage_}) {
    if (image == nullptr) continue;
    image->setAnchorPoint({0.0f, 0.0f});
    image->setPosition(0.0f, 0.0f);
    addChild(image);
  }
  // Taken once from the normal image: a larger selected image does not widen the touch area.
  setContentSize(normalImage_->getContentSize());
  showImages();
  return true;
}

void MenuItem::selected() {
  selected_ = true;
  showImages();
}

void MenuItem::unselected() {
  selected_ = false;
  showImages();
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  const RefPtr<MenuItem> keepAlive(this);
  const Callback callback = callback_;  // the call-back may replace itself
  callback(this);
}

void MenuItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled_ && selected_) unselected();
}

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
  const Size size = getContentSize();
  // The point is moved into the item's own space, so the test also holds for a rotated or scaled
  // item.
  return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

void MenuItem::showImages() {
  const bool showSelected = selected_ && selectedImage_ != nullptr;
  normalImage_->setVisible(!showSelected);
  if (selectedImage_ != nullptr) selectedImage_->setVisible(showSelected);
}

// --- Menu --------------------------------------------------------------------

Menu* Menu::create() {
  return createAutoreleased<Menu>();
}

Menu* Menu::createWithItems(std::initializer_list<MenuItem*> items) {
  Menu* menu = create();
  for (MenuItem* item : items) menu->addChild(item);
  return menu;
}

bool Menu::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.0f, 0.0f});
  setIgnoreAnchorPointForPosition(true);
  return true;
}

void Menu::onEnter() {
  Node::onEnter();
  touchListener_.attach(
      this, {[this](Vec2 location) { return touchBegan(location); },
             [this](Vec2 location) { touchMoved(location); }, [this](Vec2 location) { touchEnded(location); },
             [this](Vec2) { touchCancelled(); }});
}

void Menu::onExit() {
  touchListener_.detach();
  // Drops a touch in progress, so that the item is neither selected nor retained when the menu
  // enters again.
  touchCancelled();
  Node::onExit();
}

void Menu::setEnabled(bool enabled) {
  enabled_ = enabled;
}

bool Menu::touchBegan(Vec2 location) {
  // A second touch is refused while one is tracked.
  if (trackedItem_ || !enabled_ || !isShown()) return false;
  MenuItem* item = itemAt(location);
  if (item == nullptr) return false;
  trackedItem_ = item;
  item->selected();
  return true;
}

void Menu::touchMoved(Vec2 location) {
  if (!trackedItem_) return;
  if (isLiveAt(*trackedItem_, location)) {
    trackedItem_->selected();
  } else {
    trackedItem_->unselected();
  }
}

void Menu::touchEnded(Vec2 location) {
  if (!trackedItem_) return;
  const RefPtr<Menu> keepAlive(this);  // the call-back may remove this menu
  // The member is emptied before the call-back: if that removes the menu, onExit's touchCancelled
  // finds nothing to cancel.
  const RefPtr<MenuItem> item = std::move(trackedItem_);
  trackedItem_.reset();
  const bool activate = isLiveAt(*item, location);
  item->unselected();
  // Runs last, so the call-back sees an item already unselected.
  if (activate) item->activate();
}

void Menu::touchCancelled() {
  if (!trackedItem_) return;
  const RefPtr<MenuItem> item = std::move(trackedItem_);
  trackedItem_.reset();
  item->unselected();
}

MenuItem* Menu::itemAt(Vec2 location) const {
  const std::vector<Node*>& children = getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {  // topmost first
    // Other nodes give null and are passed over: a picture lying above an item does not block it.
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item != nullptr && item->isVisible() && item->isEnabled() && item->containsWorldPoint(location)) {
      return item;
    }
  }
  return nullptr;
}

bool Menu::isLiveAt(const MenuItem& item, Vec2 location) const {
  // The parent test is needed because trackedItem_ can outlive the item's place in the menu.
  return item.getParent() == this && enabled_ && isShown() && item.isVisible() && item.isEnabled() &&
         item.containsWorldPoint(location);
}

bool Menu::isShown() const {
  for (const Node* node = this; node != nullptr; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

}  // namespace engine
