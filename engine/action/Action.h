#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

/// Something that changes a node over time: the base of every action.
///
/// Actions are data: made by a static `create` factory (autoreleased), run on
/// one node at a time (`Node::runAction`), and advanced by the action manager
/// with each frame's dt through `step`. A step that finishes an action hands
/// back the part of dt it did not use, so sequences and repeats carry leftover
/// time into their next step or loop and never drift.
///
/// An action reads its start values (where the node is, its angle, colour...)
/// at its first step, not when it is run: the node may be placed between
/// `runAction` and the next frame. Duration-0 actions finish on their first step.
class Action : public Ref {
public:
  [[nodiscard]] int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  /// The node this action runs on; nullptr before it runs and once stopped.
  [[nodiscard]] Node* getTarget() const { return target_; }
  [[nodiscard]] bool isDone() const { return done_; }
  /// Seconds; infinite for endless repeats.
  [[nodiscard]] float getDuration() const { return duration_; }

  /// Binds to `target` and rewinds: the next step is the first. Called by the
  /// action manager and by composites for their children.
  virtual void startWithTarget(Node* target);
  /// Advances by `dt` seconds. Returns the seconds left unused once the action
  /// is done (0 while it runs on).
  virtual float step(float dt) = 0;
  /// Ends the action where it stands and unbinds it. A composite stops its
  /// running children; a composite stopped from inside a child's call-back
  /// steps no further.
  virtual void stop();

protected:
  explicit Action(float duration) : duration_(duration) {}
  ~Action() override = default;

  /// Hands `action` to the autorelease pool; the body of every `create`.
  template <class T>
  static T* autoreleased(T* action) {
    action->autorelease();
    return action;
  }
  void markDone() { done_ = true; }
  /// True once `stop` ran (the target is gone): composites check it after
  /// each child step.
  [[nodiscard]] bool isStopped() const { return target_ == nullptr; }

private:
  friend class ActionManager;  // keeps managerSlot_

  Node* target_ = nullptr;  // not retained: the action manager retains it
  float duration_;          // seconds
  int tag_ = kInvalidTag;
  bool done_ = false;
  std::size_t managerSlot_ = 0;  // where the action manager keeps it while it runs
};

/// An action that interpolates over its duration: `update` receives the
/// progress, 0 at the start and 1 at the end. Eases may pass values outside
/// [0, 1] (back eases overshoot); subclasses extrapolate linearly there.
///
/// The engine's own kinds (moves, scales, turns, fades, tints, jumps, delays)
/// carry a kind tag and a final `update`, so that a step reaches their update
/// through one switch, inline, without a virtual call: the action manager
/// steps thousands of them a frame. Any other subclass is `Kind::kCustom` and
/// is updated through the virtual `update`. Both ways do the same.
class ActionInterval : public Action {
public:
  void startWithTarget(Node* target) override;
  /// Final: the action manager's step loop takes most steps of an interval
  /// action through `stepBetween` instead.
  float step(float dt) final;

  /// Sets the target to its state at `progress`.
  virtual void update(float progress) = 0;

  /// Which of the engine's kinds the action is; set by each kind's
  /// constructor. Subclasses of other kinds pass kCustom (the default).
  enum class Kind : std::uint8_t {
    kCustom,
    kMoveTo,
    kMoveBy,
    kScaleTo,
    kRotateTo,
    kRotateBy,
    kFadeTo,
    kTintTo,
    kJumpBy,
    kJumpTo,
    kDelay,
  };

protected:
  explicit ActionInterval(float duration, Kind kind = Kind::kCustom);
  /// Reads the start values from the target; called on the first step.
  virtual void onStart() {}

private:
  friend class ActionEase;     // starts and drives the action it wraps
  friend class ActionManager;  // steps through `stepBetween`

  // Inline, defined in IntervalActions.h where every kind is complete.
  // `target` is the action's target and `kind` its kind, passed by callers
  // that have them at hand without reading the action.
  /// `step(dt)` when it is neither the first step nor the last: then steps
  /// and returns true; else does nothing and returns false.
  inline bool stepBetween(Node& target, Kind kind, float dt);
  /// `update(progress)`, through a direct call for the engine's kinds.
  inline void apply(Node& target, Kind kind, float progress);
  /// Calls onStart before the first step.
  void startIfNeeded();

  double elapsed_ = 0.0;          // seconds since the first step began; double so frames add up exactly
  double inverseDuration_ = 0.0;  // 1 / duration, or 0 for duration 0
  Kind kind_;                     // fixed by the constructor
  bool started_ = false;          // onStart has run
};

/// An action that happens at once on its first step and takes no time.
class ActionInstant : public Action {
public:
  float step(float dt) override;

protected:
  ActionInstant() : Action(0.0f) {}
  /// Does the action's one thing to the target.
  virtual void perform() = 0;
};

}  // namespace engine
