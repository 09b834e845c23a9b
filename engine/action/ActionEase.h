#pragma once

#include "engine/action/Action.h"
#include "engine/action/Easing.h"

namespace engine {

/// Runs an interval action along an easing curve: same duration, the wrapped
/// action sees eased progress (which back curves push beyond 0 and 1).
/// Retains the wrapped action. Wraps tweens (move, scale, rotate, fade, tint,
/// jump, delay), not composites.
class ActionEase : public ActionInterval {
public:
  using Curve = float (*)(float);

  void startWithTarget(Node* target) override;
  void update(float progress) override;
  void stop() override;

protected:
  ActionEase(ActionInterval* action, Curve curve);
  void onStart() override;

private:
  RefPtr<ActionInterval> action_;
  Curve curve_;
};

/// The ease of one curve; the game uses the named aliases below.
template <float (*CurveFunction)(float)>
class EaseCurve final : public ActionEase {
public:
  static EaseCurve* create(ActionInterval* action) { return autoreleased(new EaseCurve(action)); }

private:
  explicit EaseCurve(ActionInterval* action) : ActionEase(action, CurveFunction) {}
};

using EaseExponentialIn = EaseCurve<ease::exponentialIn>;
using EaseExponentialOut = EaseCurve<ease::exponentialOut>;
using EaseExponentialInOut = EaseCurve<ease::exponentialInOut>;
/// Back eases overshoot by ease::kBackOvershoot.
using EaseBackIn = EaseCurve<ease::backIn>;
using EaseBackOut = EaseCurve<ease::backOut>;
using EaseBackInOut = EaseCurve<ease::backInOut>;
using EaseBounceIn = EaseCurve<ease::bounceIn>;
using EaseBounceOut = EaseCurve<ease::bounceOut>;
using EaseBounceInOut = EaseCurve<ease::bounceInOut>;

}  // namespace engine
