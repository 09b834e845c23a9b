/*
 * Drives the wrapped action from this action's own clock: start and stop are passed on, but the
 * wrapped step is never called.
 */
#include "engine/action/ActionEase.h"

#include <cassert>

#include "engine/action/IntervalActions.h"  // ActionInterval::apply

namespace engine {

ActionEase::ActionEase(ActionInterval* action, Curve curve)
    : ActionInterval(action->getDuration()), action_(action), curve_(curve) {
  assert(curve != nullptr);
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  action_->startWithTarget(target);
}

void ActionEase::onStart() {
  // Reads the wrapped action's start values before the first update, since apply does not.
  action_->startIfNeeded();
}

void ActionEase::update(float progress) {
  action_->apply(*getTarget(), action_->kind_, curve_(progress));
}

void ActionEase::stop() {
  action_->stop();
  ActionInterval::stop();
}

}  // namespace engine
