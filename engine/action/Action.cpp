/*
 * Carries an action from start to finish: startWithTarget rewinds it, the first step reads its
 * start values, and the last step applies a progress of exactly 1, whatever the rounding before
 * it.
 */
#include "engine/action/Action.h"

#include <cassert>

#include "engine/action/IntervalActions.h"  // ActionInterval::apply and the kinds it updates

namespace engine {

void Action::startWithTarget(Node* target) {
  assert(target != nullptr);
  target_ = target;
  done_ = false;
}

void Action::stop() {
  target_ = nullptr;
}

ActionInterval::ActionInterval(float duration, Kind kind)
    : Action(duration),
      inverseDuration_(duration > 0.0f ? 1.0 / static_cast<double>(duration) : 0.0),
      kind_(kind) {
  assert(duration >= 0.0f);
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0.0;
  started_ = false;
}

void ActionInterval::startIfNeeded() {
  if (started_) return;
  started_ = true;
  onStart();
}

float ActionInterval::step(float dt) {
  assert(!isDone() && !isStopped());
  startIfNeeded();
  Node& target = *getTarget();
  elapsed_ += static_cast<double>(dt);
  const auto duration = static_cast<double>(getDuration());
  if (elapsed_ < duration) {
    apply(target, kind_, static_cast<float>(elapsed_ * inverseDuration_));
    return 0.0f;
  }
  apply(target, kind_, 1.0f);
  markDone();
  // With a duration of 1 s, 0.75 s elapsed and a dt of 0.5 s, 0.25 s is handed back.
  return static_cast<float>(elapsed_ - duration);
}

float ActionInstant::step(float dt) {
  assert(!isDone() && !isStopped());
  // Marked before perform, so code run from there already sees the action as done.
  markDone();
  perform();
  return dt;
}

}  // namespace engine
