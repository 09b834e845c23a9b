/*
 * Keeps the scene tree and passes stage changes, transforms, colour and drawing through it. A
 * parent holds one reference to each child, and children_ stays sorted by z and then by arrival,
 * which visit relies on for drawing order. Entering and leaving the stage resume and pause a
 * node's schedules and actions, while cleanup drops them. World transforms and displayed colours
 * are not stored here but worked out from the parent chain at each call, so a change in an
 * ancestor shows at the next query.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "engine/action/ActionManager.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"

namespace engine {

namespace {

/// Ties of equal z: a process-wide count, so that re-added nodes go last.
std::uint64_t nextOrderOfArrival = 0;

// Product of two channels on a 0 to 255 scale, rounded to the nearest: 100 and 200 give (20000 +
// 127) / 255 = 78. 255 leaves the other value unchanged and 0 gives 0.
std::uint8_t multiplyChannels(std::uint8_t x, std::uint8_t y) {
  return static_cast<std::uint8_t>((x * y + 127) / 255);
}

Scheduler& scheduler() {
  return Director::getInstance().getScheduler();
}
ActionManager& actionManager() {
  return Director::getInstance().getActionManager();
}

}  // namespace

Node* Node::create() {
  return createAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
  assert(!running_ && "a running node was destroyed: its parent holds a reference");
  // A child may live on through someone else's reference, so its parent pointer is cleared before
  // the release; it would dangle otherwise.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
  Director& director = Director::getInstance();
  // Scheduled calls such as the one made in scheduleUpdateWithPriority capture a raw pointer to
  // this node, so they must not outlast it.
  director.getScheduler().unscheduleAllForTarget(this);
  director.getEventDispatcher().removeEventListenersForTarget(this);
}

bool Node::init() {
  return true;
}

// --- hierarchy ---------------------------------------------------------------

void Node::addChild(Node* child, int z) {
  // Keeps the child's present tag. The null test lets a null child reach the assertion in the
  // other overload instead of failing on the read of tag_.
  addChild(child, z, child != nullptr ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int z, int tag) {
  assert(child != nullptr && child != this && child->parent_ == nullptr && "a child must have no parent");
  child->retain();
  child->tag_ = tag;
  child->parent_ = this;
  insertChild(child, z);
  // Comes last, so that enter steps already find the child linked to its parent and in the list.
  // Under a parent off the stage the child waits for that parent's onEnter.
  if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (child != nullptr) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Node*> removed;
  // Emptying the list first means that a leave step which removes one of these children finds
  // nothing to do, and that children added meanwhile go into the new list and stay. The references
  // are now held through `removed`.
  removed.swap(children_);
  for (Node* child : removed) {
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
  }
}

void Node::removeFromParent(bool cleanup) {
  if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

// Looks at direct children, not deeper. When several share the tag, the first in drawing order is
// returned: lowest z, then earliest arrival.
Node* Node::getChildByTag(int tag) const {
  assert(tag != kInvalidTag);
  const auto it =
      std::find_if(children_.begin(), children_.end(), [tag](const Node* c) { return c->tag_ == tag; });
  return it != children_.end() ? *it : nullptr;
}

void Node::setLocalZOrder(int z) {
  if (parent_ == nullptr) {
    localZOrder_ = z;
    orderOfArrival_ = nextOrderOfArrival++;
    return;
  }
  // Moves the node within the list without touching its reference count. Setting the z it already
  // has still gives it a new arrival number and puts it after its equals, so it is drawn over
  // them.
  std::vector<Node*>& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_->insertChild(this, z);
}

void Node::insertChild(Node* child, int z) {
  child->localZOrder_ = z;
  child->orderOfArrival_ = nextOrderOfArrival++;
  // Finds the first sibling with a greater z, so the child lands behind its equals: z 0 added to
  // [-1, 0, 0, 2] goes in at index 3. The list must be sorted already.
  const auto after = std::upper_bound(children_.begin(), children_.end(), z,
                                      [](int value, const Node* c) { return value < c->localZOrder_; });
  children_.insert(after, child);
}

void Node::detachChild(Node* child, bool cleanup) {
  const auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;  // not a child, or already on its way out
  children_.erase(it);
  // Out of the list first: a leave-stage step that removes the child again
  // finds nothing to do.
  if (child->running_) child->onExit();
  // Follows onExit, so the leave steps still find the node's actions and schedules in place.
  if (cleanup) child->cleanup();
  child->parent_ = nullptr;
  // May destroy the child, so nothing may use it afterwards. By now onExit has cleared running_,
  // which the destructor asserts.
  child->release();
}

// --- geometry ----------------------------------------------------------------

void Node::setAnchorPoint(Vec2 anchor) {
  anchorPoint_ = anchor;
  onContentChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorPointForPosition_ = ignore;
}

void Node::setContentSize(Size size) {
  contentSize_ = size;
  onContentChanged();
}

void Node::setScale(float scale) {
  setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
  scaleX_ = scaleX;
  scaleY_ = scaleY;
}

void Node::setScaleX(float scaleX) {
  scaleX_ = scaleX;
}

void Node::setScaleY(float scaleY) {
  scaleY_ = scaleY;
}

// --- transforms --------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
  const Vec2 anchor = getAnchorPointInPoints();
  const Vec2 origin = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;
  // Applied from right to left: the anchor moves to the origin, then come scale, rotation and the
  // final shift. With content 100 x 50, anchor (0.5, 0.5) and position (200, 100), an unscaled,
  // unrotated node has its lower-left corner at (150, 75). When the anchor is ignored, that corner
  // lies at the position itself, yet scale and rotation still work about the anchor.
  return AffineTransform::translation(origin.x, origin.y) * AffineTransform::rotationClockwise(rotation_) *
         AffineTransform::scaling(scaleX_, scaleY_) * AffineTransform::translation(-anchor.x, -anchor.y);
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform transform = getNodeToParentTransform();
  for (const Node* node = parent_; node != nullptr; node = node->parent_) {
    // Each ancestor is multiplied on the left, since its transform applies after those below it.
    transform = node->getNodeToParentTransform() * transform;
  }
  return transform;
}

AffineTransform Node::getWorldToNodeTransform() const {
  return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Rect Node::getBoundingBox() const {
  const AffineTransform toParent = getNodeToParentTransform();
  const float w = contentSize_.width;
  const float h = contentSize_.height;
  // All four corners are needed because rotation or a negative scale can make any of them the
  // extreme one: 100 x 50 turned by 90 degrees gives a box 50 wide and 100 high.
  const std::array<Vec2, 4> corners{toParent.apply({0.0f, 0.0f}), toParent.apply({w, 0.0f}),
                                    toParent.apply({w, h}), toParent.apply({0.0f, h})};
  Vec2 low = corners[0];
  Vec2 high = corners[0];
  for (const Vec2 corner : corners) {
    low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
    high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
  }
  return {low, Size{high.x - low.x, high.y - low.y}};
}

// --- colour ------------------------------------------------------------------

void Node::setColor(Color3B color) {
  color_ = color;
  notifyColorChangedInSubtree();
}

void Node::setOpacity(std::uint8_t opacity) {
  opacity_ = opacity;
  notifyColorChangedInSubtree();
}

Color3B Node::getDisplayedColor() const {
  // The parent's flag decides, not the node's own. The recursion climbs until it meets a parent
  // that does not cascade.
  if (parent_ == nullptr || !parent_->cascadeColor_) return color_;
  const Color3B inherited = parent_->getDisplayedColor();
  return {multiplyChannels(color_.r, inherited.r), multiplyChannels(color_.g, inherited.g),
          multiplyChannels(color_.b, inherited.b)};
}

std::uint8_t Node::getDisplayedOpacity() const {
  if (parent_ == nullptr || !parent_->cascadeOpacity_) return opacity_;
  // Opacity 128 under a displayed 128 gives (16384 + 127) / 255 = 64.
  return multiplyChannels(opacity_, parent_->getDisplayedOpacity());
}

void Node::setCascadeColorEnabled(bool enabled) {
  cascadeColor_ = enabled;
  // Calls the children directly: after the last cascade flag is switched off, a walk starting at
  // this node would stop before reaching them, though their displayed colour has just changed.
  for (Node* child : children_) child->notifyColorChangedInSubtree();
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  cascadeOpacity_ = enabled;
  for (Node* child : children_) child->notifyColorChangedInSubtree();
}

void Node::notifyColorChangedInSubtree() {
  onColorChanged();
  // With both flags off, nothing below depends on this node's colour or opacity, so the walk ends
  // here.
  if (!cascadeColor_ && !cascadeOpacity_) return;
  for (Node* child : children_) child->notifyColorChangedInSubtree();
}

// --- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
  assert(action != nullptr);
  // The last argument is true off the stage, so an action given to a node before it enters waits
  // for the resume in onEnter. The schedule methods pass the same flag.
  actionManager().addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() {
  actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
  actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
  actionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  return actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
  return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- schedules ---------------------------------------------------------------

void Node::scheduleUpdate() {
  scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
  scheduler().scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
  scheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  scheduler().schedule(this, key, std::move(callback), interval, repeat, delay, !running_);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
  schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  scheduler().scheduleOnce(this, key, std::move(callback), delay, !running_);
}

void Node::unschedule(const std::string& key) {
  scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
  return scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
  scheduler().unscheduleAllForTarget(this);
}

// Drops the work of the whole subtree, where onExit merely pauses it. A node that is to come back
// with its actions and schedules intact must be removed with `cleanup` false.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  // By index: stopping actions may release nodes, never children.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

void Node::pauseSchedulesAndActions() {
  scheduler().pauseTarget(this);
  actionManager().pauseTarget(this);
}

void Node::resumeSchedulesAndActions() {
  scheduler().resumeTarget(this);
  actionManager().resumeTarget(this);
}

// --- running state -----------------------------------------------------------

void Node::onEnter() {
  // Set before the children are visited, so that a child added by an enter step is entered by
  // addChild at once.
  running_ = true;
  resumeSchedulesAndActions();
  // A snapshot: enter steps may add or remove children. Children added
  // meanwhile entered when they were added.
  const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
  for (const RefPtr<Node>& child : children) {
    if (!running_) break;  // an enter step took this node off the stage again
    // Skips a child that an earlier step removed, and one that has already entered through
    // addChild.
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onExit() {
  // Leaving runs in the reverse order of entering: children first, then this node's own pause. The
  // snapshot's references keep the children alive while leave steps change the list.
  const std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
  for (const RefPtr<Node>& child : children) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
  pauseSchedulesAndActions();
  running_ = false;
}

// --- drawing -----------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  if (!visible_) return;
  const AffineTransform nodeToWorld = parentToWorld * getNodeToParentTransform();
  std::size_t i = 0;
  // The sorted list puts negative z first. `i` carries over to the second loop, so with z -1, 0
  // and 3 the order is -1, this node, 0, 3.
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
    children_[i]->visit(renderer, nodeToWorld);
  draw(renderer, nodeToWorld);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, nodeToWorld);
}

void Node::update(float /*dt*/) {}

void Node::draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}

}  // namespace engine
