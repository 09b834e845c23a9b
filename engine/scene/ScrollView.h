#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/SceneTouchListener.h"

namespace engine {

/// A vertical scroll view: a window of `viewSize` over a taller content node
/// (the container) that the player drags up and down.
///
/// The view's own rectangle is (0, 0, view width, view height) in its space;
/// the container is its child and its position is the content offset. The
/// content is drawn clipped to the view rectangle (upright on screen).
///
/// Offsets run from `getMinContentOffset()` (content top at the view top) to
/// `getMaxContentOffset()` (content bottom at the view bottom); content shorter
/// than the view has the one offset that puts its top at the view's top.
///
/// Touches: while running it listens with its scene-graph priority (so only
/// while it and its ancestors are visible) and swallows what it claims. It
/// claims a touch that starts inside its view rectangle. Once the touch has gone
/// `kDragThreshold` points from where it started, it counts as moved
/// (`isTouchMoved()`) and the content follows the finger vertically, without
/// a jump. With bounce on (the default) the content can be dragged past the
/// ends and springs back in `kBounceDuration` when the touch ends; with bounce
/// off a drag stops at the ends.
///
/// The mouse wheel, with the pointer inside the view rectangle and no touch in
/// progress, moves the content by `kWheelStep` a notch (turned away from the
/// player it shows what lies above), within the ends.
///
/// A subclass extends the touch steps by overriding `onTouchBegan` /
/// `onTouchMoved` / `onTouchEnded` / `onTouchCancelled` and calling the base
/// implementation as part of its own.
class ScrollView : public Node {
public:
  /// How far (design points) a touch moves before it counts as a drag: about
  /// a millimetre on a phone, more than a tap's jitter.
  static constexpr float kDragThreshold = 12.0f;
  /// Seconds the content takes to spring back into range.
  static constexpr float kBounceDuration = 0.25f;
  /// Design points the content moves for one notch of the mouse wheel.
  static constexpr float kWheelStep = 160.0f;

  /// A view of `viewSize` over `container` (a new plain node when null; a
  /// given one must have no parent). Autoreleased.
  static ScrollView* create(Size viewSize, Node* container = nullptr);

  void setViewSize(Size viewSize);
  [[nodiscard]] Size getViewSize() const { return viewSize_; }
  /// Replaces the container (it must have no parent); offset (0, 0).
  void setContainer(Node* container);
  [[nodiscard]] Node* getContainer() const { return container_; }
  /// The size of the content: sets the container's content size (and this
  /// node's, so that both read the same) and keeps the offset.
  void setContentSize(Size size) override;

  /// The container's position in the view. Setting it stops a spring-back and
  /// does not clamp.
  void setContentOffset(Vec2 offset);
  [[nodiscard]] Vec2 getContentOffset() const;
  [[nodiscard]] float getMinContentOffset() const;
  [[nodiscard]] float getMaxContentOffset() const;

  void setBounceable(bool bounceable) { bounceable_ = bounceable; }
  [[nodiscard]] bool isBounceable() const { return bounceable_; }
  /// True once the current (or last) touch went past the drag threshold;
  /// false again when the next touch begins.
  [[nodiscard]] bool isTouchMoved() const { return touchMoved_; }
  /// True while a claimed touch is in progress.
  [[nodiscard]] bool isDragging() const { return dragging_; }
  /// True while the content springs back into range.
  [[nodiscard]] bool isBouncing() const;

  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
  void onEnter() override;
  void onExit() override;

  // --- touch steps; `location` in design points of the screen, y up ---------
  /// Claims the touch (true) when it starts inside the view rectangle and no
  /// other touch is in progress.
  virtual bool onTouchBegan(Vec2 location);
  /// Marks the touch moved past the threshold and drags the content.
  virtual void onTouchMoved(Vec2 location);
  /// Ends the drag; springs back when the content is out of range.
  virtual void onTouchEnded(Vec2 location);
  virtual void onTouchCancelled(Vec2 location);

protected:
  ScrollView(Size viewSize, Node* container);
  bool init() override;

  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);

private:
  /// `location` (screen) in this node's space.
  [[nodiscard]] Vec2 toViewSpace(Vec2 location) const;
  [[nodiscard]] float clampOffset(float offsetY) const;
  void endDrag();
  /// The wheel turned `notches` with the pointer at `location` (screen); true
  /// when it moved the content.
  bool scrollByWheel(Vec2 location, float notches);
  void startBounce();
  void stepBounce(float dt);
  void stopBounce();

  Size viewSize_;
  Node* container_;  // child of this view
  bool bounceable_ = true;
  bool dragging_ = false;     // a claimed touch is in progress
  bool touchMoved_ = false;   // it went past the drag threshold
  float touchStartY_ = 0.0f;  // view space
  float dragOriginY_ = 0.0f;  // view space: where the finger "holds" the content
  float offsetAtDragOriginY_ = 0.0f;
  float bounceFromY_ = 0.0f;
  float bounceToY_ = 0.0f;
  float bounceElapsed_ = -1.0f;               // seconds into the spring-back; < 0 when none
  SceneTouchListener touchListener_;          // attached while running
  RefPtr<EventListenerMouse> wheelListener_;  // registered while running
};

}  // namespace engine
