#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Scheduler.h"

namespace engine {

class Action;
class Renderer;

/// The tag of a node or action that was given none.
inline constexpr int kInvalidTag = -1;

/// The base of everything in the scene graph.
///
/// Coordinates are design points, origin bottom-left, y up. A child's position
/// is in its parent's space, whose origin is the parent's lower-left content
/// corner. `position` names the anchor point (fractions of the content size),
/// except when the node ignores the anchor for positioning: then it names the
/// lower-left corner (scale and rotation still turn about the anchor).
/// Rotation is in degrees, positive clockwise on screen, never normalised.
///
/// Children are kept in draw order: by z, equal z in order of arrival. A
/// parent draws before its children of z >= 0 and after those of z < 0.
/// A parent retains its children. Children, actions and schedules may be added
/// or removed from inside call-backs of the same frame.
///
/// Colour and opacity multiply the node's own texture or vertices; they pass
/// to children only when the node asks for it (cascade flags).
///
/// Actions and schedules run through the director's action manager and
/// scheduler. While the node is not running they are kept but paused; they
/// resume when it runs again.
class Node : public Ref {
public:
  /// A plain node: anchor (0, 0), content size (0, 0). Autoreleased.
  static Node* create();

  // --- hierarchy -------------------------------------------------------------
  /// Adds `child` (which must have no parent) with z-order `z`. Retains it. If
  /// this node is running, the child enters the stage.
  void addChild(Node* child, int z = 0);
  void addChild(Node* child, int z, int tag);
  /// Removes `child`; with `cleanup` its (and its subtree's) actions and
  /// schedules are stopped too. Releases it. A running child leaves the stage.
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  /// The first child in child order with `tag`, or nullptr.
  [[nodiscard]] Node* getChildByTag(int tag) const;
  /// Children in draw order (z, then arrival): child i is the i-th drawn.
  /// Copy the list before changing the children while walking it.
  [[nodiscard]] const std::vector<Node*>& getChildren() const { return children_; }
  [[nodiscard]] std::size_t getChildrenCount() const { return children_.size(); }
  [[nodiscard]] Node* getParent() const { return parent_; }
  /// Changes z within the parent; the node moves to the end of its new z group.
  void setLocalZOrder(int z);
  [[nodiscard]] int getLocalZOrder() const { return localZOrder_; }

  void setTag(int tag) { tag_ = tag; }
  [[nodiscard]] int getTag() const { return tag_; }
  /// A name for tests and the driver's state output; not used for lookup.
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& getName() const { return name_; }

  // --- geometry --------------------------------------------------------------
  void setPosition(Vec2 position) { position_ = position; }
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
  void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
  [[nodiscard]] Vec2 getPosition() const { return position_; }
  [[nodiscard]] float getPositionX() const { return position_.x; }
  [[nodiscard]] float getPositionY() const { return position_.y; }

  void setAnchorPoint(Vec2 anchor);
  [[nodiscard]] Vec2 getAnchorPoint() const { return anchorPoint_; }
  /// The anchor in the node's own points: anchor x content size.
  [[nodiscard]] Vec2 getAnchorPointInPoints() const;
  void setIgnoreAnchorPointForPosition(bool ignore);
  [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

  virtual void setContentSize(Size size);
  [[nodiscard]] Size getContentSize() const { return contentSize_; }

  void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  void setScaleX(float scaleX);
  void setScaleY(float scaleY);
  /// The x scale; asserts nothing about y (read both where they may differ).
  [[nodiscard]] float getScale() const { return scaleX_; }
  [[nodiscard]] float getScaleX() const { return scaleX_; }
  [[nodiscard]] float getScaleY() const { return scaleY_; }

  /// Degrees, positive clockwise; never normalised (ten turns read 3600).
  void setRotation(float degrees) { rotation_ = degrees; }
  [[nodiscard]] float getRotation() const { return rotation_; }

  void setVisible(bool visible) { visible_ = visible; }
  [[nodiscard]] bool isVisible() const { return visible_; }

  // --- transforms ------------------------------------------------------------
  /// Maps this node's space to its parent's space.
  [[nodiscard]] AffineTransform getNodeToParentTransform() const;
  /// Maps this node's space to world (scene) space: design points of the screen.
  [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
  [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
  [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  /// The content rectangle mapped to the parent's space (its upright bounds).
  [[nodiscard]] Rect getBoundingBox() const;

  // --- colour ----------------------------------------------------------------
  virtual void setColor(Color3B color);
  [[nodiscard]] Color3B getColor() const { return color_; }
  virtual void setOpacity(std::uint8_t opacity);
  [[nodiscard]] std::uint8_t getOpacity() const { return opacity_; }
  /// Colour and opacity that reach the screen: own values multiplied by the
  /// parent's displayed values where the parent cascades them.
  [[nodiscard]] Color3B getDisplayedColor() const;
  [[nodiscard]] std::uint8_t getDisplayedOpacity() const;
  /// Off by default: children keep their own colour.
  void setCascadeColorEnabled(bool enabled);
  [[nodiscard]] bool isCascadeColorEnabled() const { return cascadeColor_; }
  /// Off by default: children keep their own opacity.
  void setCascadeOpacityEnabled(bool enabled);
  [[nodiscard]] bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

  // --- running state ---------------------------------------------------------
  /// True while attached to the running scene (between onEnter and onExit).
  [[nodiscard]] bool isRunning() const { return running_; }

  // --- actions ---------------------------------------------------------------
  /// Starts `action` on this node (retained by the action manager). It takes
  /// its first step in the next frame's action update. Paused while this node
  /// is not running. Returns `action`.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  /// Stops the first running action with `tag`.
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  [[nodiscard]] Action* getActionByTag(int tag) const;
  [[nodiscard]] std::size_t getNumberOfRunningActions() const;

  // --- schedules -------------------------------------------------------------
  /// Calls `update(dt)` every frame (priority 0: in order of scheduling among
  /// the nodes of equal priority; lower priorities first).
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  /// Calls `callback(dt)` every `interval` seconds (0 = every frame), `repeat`
  /// more times after the first (kRepeatForever for endless), first after
  /// `delay` seconds (0 = after the first interval). One schedule per `key`:
  /// scheduling an existing key replaces it (its time starts anew). Timing
  /// rules: see `Scheduler`.
  void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                const std::string& key);
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  /// Calls `callback(dt)` once after `delay` seconds (0 = next frame); `key`
  /// as for `schedule`.
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  [[nodiscard]] bool isScheduled(const std::string& key) const;
  /// Stops every schedule and the per-frame update of this node.
  void unscheduleAllCallbacks();
  /// Stops actions and schedules of this node and its subtree. (A node's event
  /// listeners are removed when it is destroyed.)
  void cleanup();

  // --- drawing ---------------------------------------------------------------
  /// Draws this subtree: children of z < 0, then `draw`, then the rest.
  /// Hidden nodes and their subtrees are skipped. `parentToWorld` is the
  /// parent's node-to-world transform.
  virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);

  // --- hooks -----------------------------------------------------------------
  /// Per-frame update, called while `scheduleUpdate` is in force.
  virtual void update(float dt);
  /// Entering the stage: marks the subtree running and resumes its actions and
  /// schedules. Overrides call the base first.
  virtual void onEnter();
  /// Leaving the stage: pauses actions and schedules of the subtree and marks it
  /// not running. Overrides call the base last.
  virtual void onExit();
  /// Draws this node alone with `nodeToWorld`. The base draws nothing.
  virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
  /// Initialises a new node; factories call it. The base always succeeds.
  virtual bool init();
  ~Node() override;

  /// Repeat count for `schedule`: endless.
  static constexpr unsigned kRepeatForever = Scheduler::kRepeatForever;

protected:
  Node();
  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);

  /// Called when the content size or anchor changed; subclasses re-lay out.
  virtual void onContentChanged() {}
  /// Called when colour or opacity changed, here or in a cascading ancestor.
  virtual void onColorChanged() {}

private:
  /// Places `child` after every child of z <= `z` (and retains nothing).
  void insertChild(Node* child, int z);
  /// Takes `child` out: leaves the stage, optional cleanup, releases.
  void detachChild(Node* child, bool cleanup);
  void notifyColorChangedInSubtree();
  void pauseSchedulesAndActions();
  void resumeSchedulesAndActions();

  Node* parent_ = nullptr;            // not retained
  std::vector<Node*> children_;       // retained, in draw order
  std::uint64_t orderOfArrival_ = 0;  // ties of equal z: lower arrived first
  int localZOrder_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;

  Vec2 position_;
  Vec2 anchorPoint_;  // fractions of the content size
  Size contentSize_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float rotation_ = 0.0f;  // degrees clockwise
  bool ignoreAnchorPointForPosition_ = false;
  bool visible_ = true;

  Color3B color_ = Color3B::white();
  std::uint8_t opacity_ = 255;
  bool cascadeColor_ = false;
  bool cascadeOpacity_ = false;

  bool running_ = false;
};

}  // namespace engine
