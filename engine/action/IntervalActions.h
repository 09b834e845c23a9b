#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>

#include "engine/action/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

namespace detail {
/// Linear from `from` (t = 0) to `to` (t = 1), extrapolating beyond.
inline Vec2 lerp(Vec2 from, Vec2 to, float t) {
  return {std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t)};
}
}  // namespace detail

/// The part of a relative action (move-by, rotate-by, jump-by) that lets it
/// combine with everything else that changes the same value: each step moves
/// the action's own base along by what others changed since its last step, so
/// a position set meanwhile, or a second move-by, adds to it. Without outside
/// changes the value at offset d is exactly start + d.
template <class T>
class RelativeValue {
public:
  void begin(T current) {
    base_ = current;
    last_ = current;
  }
  /// The value to set now, `offset` from the base, given the target's
  /// `current` value.
  T at(T current, T offset) {
    base_ += current - last_;
    last_ = base_ + offset;
    return last_;
  }

private:
  T base_{};  // where the action started, moved along by outside changes
  T last_{};  // what the action set last
};

/// Moves the node's position to `position` (design points, in the parent's space).
class MoveTo : public ActionInterval {
public:
  static MoveTo* create(float duration, Vec2 position);
  void update(float progress) final { updateTarget(*getTarget(), progress); }

protected:
  MoveTo(float duration, Vec2 position) : ActionInterval(duration, Kind::kMoveTo), end_(position) {}
  void onStart() override;

private:
  friend class ActionInterval;  // steps it through updateTarget
  /// `update` on `target`, the action's target.
  void updateTarget(Node& target, float progress) {
    target.setPosition(detail::lerp(start_, end_, progress));
  }

  Vec2 start_;
  Vec2 end_;
};

/// Moves the node by `delta` (design points) relative to wherever it is on
/// each step; combines with other moves and with positions set meanwhile.
class MoveBy : public ActionInterval {
public:
  static MoveBy* create(float duration, Vec2 delta);
  void update(float progress) final { updateTarget(*getTarget(), progress); }

protected:
  MoveBy(float duration, Vec2 delta) : ActionInterval(duration, Kind::kMoveBy), delta_(delta) {}
  void onStart() override;

private:
  friend class ActionInterval;  // steps it through updateTarget
  /// `update` on `target`, the action's target.
  void updateTarget(Node& target, float progress) {
    target.setPosition(position_.at(target.getPosition(), delta_ * progress));
  }

  Vec2 delta_;
  RelativeValue<Vec2> position_;
};

/// Scales the node to x and y factors.
class ScaleTo : public ActionInterval {
public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  void update(float progress) final { updateTarget(*getTarget(), progress); }

protected:
  ScaleTo(float duration, float scaleX, float scaleY)
      : ActionInterval(duration, Kind::kScaleTo), end_(scaleX, scaleY) {}
  void onStart() override;
  /// The scale at the start (x, y).
  [[nodiscard]] Vec2 startScale() const { return start_; }
  void setEndScale(Vec2 end) { end_ = end; }

private:
  friend class ActionInterval;  // steps it through updateTarget
  /// `update` on `target`, the action's target.
  void updateTarget(Node& target, float progress) {
    const Vec2 scale = detail::lerp(start_, end_, progress);
    target.setScale(scale.x, scale.y);
  }

  Vec2 start_;  // x and y factors
  Vec2 end_;
};

/// Multiplies the node's scale by x and y factors over the duration.
class ScaleBy : public ScaleTo {
public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);

protected:
  ScaleBy(float duration, float factorX, float factorY)
      : ScaleTo(duration, factorX, factorY), factor_(factorX, factorY) {}
  void onStart() override;

private:
  Vec2 factor_;
};

/// Turns the node to `degrees` (clockwise) linearly from its present angle,
/// however far: from 0 to 720 it turns twice; no shortest way round.
class RotateTo : public ActionInterval {
public:
  static RotateTo* create(float duration, float degrees);
  void update(float progress) final { updateTarget(*getTarget(), progress); }

protected:
  RotateTo(float duration, float degrees) : ActionInterval(duration, Kind::kRotateTo), end_(degrees) {}
  void onStart() override;

private:
  friend class ActionInterval;  // steps it through updateTarget
  /// `update` on `target`, the action's target.
  void updateTarget(Node& target, float progress) { target.setRotation(std::lerp(start_, end_, progress)); }

  float start_ = 0.0f;  // degrees clockwise
  float end_;
};

/// Turns the node by `degrees` (clockwise) relative to wherever it is on each
/// step. Repeated forever it keeps an exact rate: each loop ends exactly
/// `degrees` past where it began.
class RotateBy : public ActionInterval {
public:
  static RotateBy* create(float duration, float degrees);
  void update(float progress) final { updateTarget(*getTarget(), progress); }

protected:
  RotateBy(float duration, float degrees) : ActionInterval(duration, Kind::kRotateBy), delta_(degrees) {}
  void onStart() override;

private:
  friend class ActionInterval;  // steps it through updateTarget
  /// `update` on `target`, the action's target.
  void updateTarget(Node& target, float progress) {
    target.setRotation(rotation_.at(target.getRotation(), delta_ * progress));
  }

  float delta_;  // degrees clockwise
  RelativeValue<float> rotation_;
};

/// Changes the node's opacity (0-255) linearly from its present value.
class FadeTo : public ActionInterval {
public:
  static FadeTo* create(float duration, std::uint8_t opacity);
  void update(float progress) final { updateTarget(*getTarget(), progress); }

protected:
  FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration, Kind::kFadeTo), end_(opacity) {}
  void onStart() override;

private:
  friend class ActionInterval;  // steps it through updateTarget
  /// `update` on `target`, the action's target.
  void updateTarget(Node& target, float progress);

  std::uint8_t start_ = 255;
  std::uint8_t end_;
};

/// Fades to opacity 255.
class FadeIn : public FadeTo {
public:
  static FadeIn* create(float duration);

protected:
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

/// Fades to opacity 0.
class FadeOut : public FadeTo {
public:
  static FadeOut* create(float duration);

protected:
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

/// Changes the node's colour linearly from its present colour, channel by channel.
class TintTo : public ActionInterval {
public:
  static TintTo* create(float duration, Color3B color);
  static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  void update(float progress) final { updateTarget(*getTarget(), progress); }

protected:
  TintTo(float duration, Color3B color) : ActionInterval(duration, Kind::kTintTo), end_(color) {}
  void onStart() override;

private:
  friend class ActionInterval;  // steps it through updateTarget
  /// `update` on `target`, the action's target.
  void updateTarget(Node& target, float progress);

  Color3B start_;
  Color3B end_;
};

/// Moves the node by `delta` in `jumps` equal hops that rise `height` design
/// points above the straight line; relative like MoveBy. A hop's path is a
/// parabola: its top is reached halfway.
class JumpBy : public ActionInterval {
public:
  static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
  void update(float progress) final { updateTarget(*getTarget(), progress); }

protected:
  JumpBy(float duration, Vec2 delta, float height, int jumps);
  void onStart() override;

private:
  friend class ActionInterval;  // steps it through updateTarget
  /// `update` on `target`, the action's target.
  void updateTarget(Node& target, float progress);

  Vec2 delta_;
  float height_;  // design points
  int jumps_;
  RelativeValue<Vec2> position_;
};

/// Jumps to `position` in `jumps` hops of `height` design points.
class JumpTo : public ActionInterval {
public:
  static JumpTo* create(float duration, Vec2 position, float height, int jumps);
  void update(float progress) final { updateTarget(*getTarget(), progress); }

protected:
  JumpTo(float duration, Vec2 position, float height, int jumps);
  void onStart() override;

private:
  friend class ActionInterval;  // steps it through updateTarget
  /// `update` on `target`, the action's target.
  void updateTarget(Node& target, float progress);

  Vec2 start_;
  Vec2 end_;
  float height_;  // design points
  int jumps_;
};

/// Waits: changes nothing for its duration.
class DelayTime : public ActionInterval {
public:
  static DelayTime* create(float duration);
  void update(float /*progress*/) final {}

protected:
  explicit DelayTime(float duration) : ActionInterval(duration, Kind::kDelay) {}
};

// --- ActionInterval's stepping ------------------------------------------------

inline bool ActionInterval::stepBetween(Node& target, Kind kind, float dt) {
  assert(!isDone() && !isStopped() && &target == getTarget() && kind == kind_);
  const double elapsed = elapsed_ + static_cast<double>(dt);
  // As `step` decides: what is not short of the duration (NaN too) is the last step.
  if (!started_ || !(elapsed < static_cast<double>(getDuration()))) return false;
  elapsed_ = elapsed;
  apply(target, kind, static_cast<float>(elapsed * inverseDuration_));
  return true;
}

// Each case does what the kind's final `update` does; the moves, scales and turns inline.
inline void ActionInterval::apply(Node& target, Kind kind, float progress) {
  switch (kind) {
    case Kind::kMoveTo:
      static_cast<MoveTo*>(this)->updateTarget(target, progress);
      return;
    case Kind::kMoveBy:
      static_cast<MoveBy*>(this)->updateTarget(target, progress);
      return;
    case Kind::kScaleTo:
      static_cast<ScaleTo*>(this)->updateTarget(target, progress);
      return;
    case Kind::kRotateTo:
      static_cast<RotateTo*>(this)->updateTarget(target, progress);
      return;
    case Kind::kRotateBy:
      static_cast<RotateBy*>(this)->updateTarget(target, progress);
      return;
    case Kind::kFadeTo:
      static_cast<FadeTo*>(this)->updateTarget(target, progress);
      return;
    case Kind::kTintTo:
      static_cast<TintTo*>(this)->updateTarget(target, progress);
      return;
    case Kind::kJumpBy:
      static_cast<JumpBy*>(this)->updateTarget(target, progress);
      return;
    case Kind::kJumpTo:
      static_cast<JumpTo*>(this)->updateTarget(target, progress);
      return;
    case Kind::kDelay:
      return;
    case Kind::kCustom:
      update(progress);
      return;
  }
}

}  // namespace engine
