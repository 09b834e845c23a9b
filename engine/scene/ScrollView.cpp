/*
 * Turns touches and wheel notches into the y position of a container node, which is where the
 * scroll offset is kept, and clips drawing to the view rectangle. Listeners registered on entering
 * the stage feed the touch steps and the wheel handler; the end of a drag hands over to a
 * spring-back stepped by a per-frame schedule. dragging_ keeps out a second touch and the wheel,
 * while a negative bounceElapsed_ means no spring-back. A new touch or wheel turn stops the
 * spring-back first, so that they don't compete for the position.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"

namespace engine {

namespace {

/// Schedule key of the spring-back.
constexpr const char* kBounceKey = "engine.ScrollView.bounce";

/// Exponential ease-out of a fraction t in [0, 1]: fast away, gentle arrival.
float easeOut(float t) {
  // The curve alone would stop short at t = 1 (1 - 2^-10 is about 0.999), so the end is returned
  // outright. At t = 0.5 it already gives about 0.97.
  return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}

}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
  return createAutoreleased<ScrollView>(viewSize, container);
}

ScrollView::ScrollView(Size viewSize, Node* container) : viewSize_(viewSize), container_(container) {}

bool ScrollView::init() {
  if (!Node::init()) return false;
  if (container_ == nullptr) container_ = Node::create();
  assert(container_->getParent() == nullptr);
  addChild(container_);
  // Calls the base directly, because the override would write the size back to the container.
  Node::setContentSize(container_->getContentSize());
  return true;
}

void ScrollView::onEnter() {
  Node::onEnter();
  // The lambdas call the virtual touch steps, so a subclass's overrides receive the touches.
  touchListener_.attach(this, {[this](Vec2 location) { return onTouchBegan(location); },
                               [this](Vec2 location) { onTouchMoved(location); },
                               [this](Vec2 location) { onTouchEnded(location); },
                               [this](Vec2 location) { onTouchCancelled(location); }});
  wheelListener_ = EventListenerMouse::create();
  wheelListener_->onScroll = [this](Vec2 location, float notches) {
    return scrollByWheel(location, notches);
  };
  Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(wheelListener_.get(),
                                                                                      this);
}

void ScrollView::onExit() {
  touchListener_.detach();
  if (wheelListener_) Director::getInstance().getEventDispatcher().removeEventListener(wheelListener_.get());
  wheelListener_.reset();
  // Runs before the base pauses the schedules, so a spring-back started here is paused too and
  // continues after re-entry.
  endDrag();  // a touch cut off by leaving the stage
  Node::onExit();
}

void ScrollView::setViewSize(Size viewSize) {
  viewSize_ = viewSize;
}

void ScrollView::setContainer(Node* container) {
  assert(container != nullptr && container->getParent() == nullptr);
  removeChild(container_);
  container_ = container;
  addChild(container_);
  container_->setPosition(0.0f, 0.0f);
  Node::setContentSize(container_->getContentSize());
}

void ScrollView::setContentSize(Size size) {
  Node::setContentSize(size);
  if (container_ != nullptr) container_->setContentSize(size);  // null only before init
}

void ScrollView::setContentOffset(Vec2 offset) {
  stopBounce();
  container_->setPosition(offset);
}

Vec2 ScrollView::getContentOffset() const {
  return container_->getPosition();
}

float ScrollView::getMinContentOffset() const {
  return viewSize_.height - container_->getContentSize().height * container_->getScaleY();
}

float ScrollView::getMaxContentOffset() const {
  // Never below the minimum, as std::clamp requires. In a view 400 high, content of 1000 gives the
  // range -600 to 0; content of 300 gives 100 for both ends.
  return std::max(0.0f, getMinContentOffset());
}

float ScrollView::clampOffset(float offsetY) const {
  return std::clamp(offsetY, getMinContentOffset(), getMaxContentOffset());
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  if (!isVisible()) return;
  const AffineTransform nodeToWorld = parentToWorld * getNodeToParentTransform();
  // A rotated view has no fixed lowest or leftmost corner, so the clip is the upright box around
  // all four.
  const Vec2 corners[] = {nodeToWorld.apply({0.0f, 0.0f}), nodeToWorld.apply({viewSize_.width, 0.0f}),
                          nodeToWorld.apply({0.0f, viewSize_.height}),
                          nodeToWorld.apply({viewSize_.width, viewSize_.height})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& corner : corners) {
    minX = std::min(minX, corner.x);
    maxX = std::max(maxX, corner.x);
    minY = std::min(minY, corner.y);
    maxY = std::max(maxY, corner.y);
  }
  renderer.pushClip(Rect(minX, minY, maxX - minX, maxY - minY));
  // Takes the parent's transform, not nodeToWorld, since the base applies this node's own
  // transform itself.
  Node::visit(renderer, parentToWorld);
  renderer.popClip();
}

bool ScrollView::scrollByWheel(Vec2 location, float notches) {
  if (dragging_ || notches == 0.0f) return false;
  if (!Rect(0.0f, 0.0f, viewSize_.width, viewSize_.height).containsPoint(toViewSpace(location))) return false;
  const Vec2 offset = getContentOffset();
  // With a range of -600 to 0, one positive notch at -500 aims for -660 and stops at -600.
  setContentOffset({offset.x, clampOffset(offset.y - notches * kWheelStep)});
  return true;
}

bool ScrollView::onTouchBegan(Vec2 location) {
  if (dragging_) return false;
  const Vec2 point = toViewSpace(location);
  if (!Rect(0.0f, 0.0f, viewSize_.width, viewSize_.height).containsPoint(point)) return false;
  stopBounce();
  dragging_ = true;
  // Reset here and not when the touch ends, so code running after the release can still tell a tap
  // from a drag.
  touchMoved_ = false;
  touchStartY_ = point.y;
  return true;
}

void ScrollView::onTouchMoved(Vec2 location) {
  if (!dragging_) return;
  const float y = toViewSpace(location).y;
  // The threshold is tested only until it is first crossed; a finger that then returns near its
  // start keeps dragging.
  if (!touchMoved_) {
    const float distance = y - touchStartY_;
    if (std::fabs(distance) < kDragThreshold) return;
    touchMoved_ = true;
    // The finger takes hold of the content where it crossed the threshold.
    dragOriginY_ = touchStartY_ + std::copysign(kDragThreshold, distance);
    offsetAtDragOriginY_ = getContentOffset().y;
  }
  // A touch that starts at 100 and jumps to 115 has its origin at 112, so the content moves 3
  // points, not 15.
  float offsetY = offsetAtDragOriginY_ + (y - dragOriginY_);
  if (!bounceable_) offsetY = clampOffset(offsetY);
  // Writes the position directly, as does stepBounce, where setContentOffset would cancel the
  // spring-back in progress.
  container_->setPositionY(offsetY);
}

void ScrollView::onTouchEnded(Vec2 /*location*/) {
  endDrag();
}

void ScrollView::onTouchCancelled(Vec2 /*location*/) {
  endDrag();
}

void ScrollView::endDrag() {
  if (!dragging_) return;
  dragging_ = false;
  startBounce();
}

bool ScrollView::isBouncing() const {
  return bounceElapsed_ >= 0.0f;
}

void ScrollView::startBounce() {
  const float offsetY = getContentOffset().y;
  const float targetY = clampOffset(offsetY);
  // Exact comparison is enough, because clamping returns an offset within the range unchanged.
  if (!bounceable_ || offsetY == targetY) return;
  bounceFromY_ = offsetY;
  bounceToY_ = targetY;
  bounceElapsed_ = 0.0f;
  schedule([this](float dt) { stepBounce(dt); }, 0.0f, kBounceKey);
}

void ScrollView::stepBounce(float dt) {
  bounceElapsed_ += dt;
  const float t = std::min(1.0f, bounceElapsed_ / kBounceDuration);
  container_->setPositionY(bounceFromY_ + (bounceToY_ - bounceFromY_) * easeOut(t));
  if (t >= 1.0f) stopBounce();
}

void ScrollView::stopBounce() {
  if (!isBouncing()) return;
  bounceElapsed_ = -1.0f;
  unschedule(kBounceKey);
}

Vec2 ScrollView::toViewSpace(Vec2 location) const {
  return convertToNodeSpace(location);
}

}  // namespace engine
