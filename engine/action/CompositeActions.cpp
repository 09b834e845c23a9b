/*
 * Builds actions out of other actions, which they hold retained and drive through the calls they
 * receive themselves: start, step and stop. Time travels through the return value of `step`: a
 * child that ends gives back what it did not use, and the composite passes that to the next child
 * or up to its own caller. A child's step may stop the whole composite, so `isStopped` is checked
 * after it, before another child is started or stepped.
 */
#include "engine/action/CompositeActions.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace engine {
namespace {

std::vector<RefPtr<Action>> retainAll(const std::vector<Action*>& actions) {
  std::vector<RefPtr<Action>> held;
  held.reserve(actions.size());
  for (Action* action : actions) {
    assert(action != nullptr);
    held.emplace_back(action);
  }
  return held;
}

// An empty list gives 0, and one endless action makes the whole sum infinite.
float sumOfDurations(const std::vector<Action*>& actions) {
  float sum = 0.0f;
  for (const Action* action : actions) sum += action->getDuration();
  return sum;
}

float longestDuration(const std::vector<Action*>& actions) {
  float longest = 0.0f;
  for (const Action* action : actions) longest = std::max(longest, action->getDuration());
  return longest;
}

}  // namespace

// --- Sequence ----------------------------------------------------------------------

Sequence::Sequence(const std::vector<Action*>& actions)
    : Action(sumOfDurations(actions)), actions_(retainAll(actions)) {}

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
  return create(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
  return autoreleased(new Sequence(actions));
}

// Starts only the first action. Each later one starts in `step` when its predecessor ends, so it
// reads the node's state as that one left it.
void Sequence::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  current_ = 0;
  if (!actions_.empty()) actions_.front()->startWithTarget(target);
}

// With actions of 0.5 s and 2 s, a first step of 1 s ends the first and steps the second by the
// remaining 0.5 s. An empty sequence is done at once and returns all of `dt`.
float Sequence::step(float dt) {
  assert(!isDone() && !isStopped());
  float left = dt;
  while (current_ < actions_.size()) {
    Action* action = actions_[current_].get();
    left = action->step(left);
    if (isStopped() || !action->isDone()) return 0.0f;
    if (++current_ < actions_.size()) actions_[current_]->startWithTarget(getTarget());
  }
  markDone();
  return left;
}

// Only the current action can be running: those before it are done, those after it not yet
// started. Once all are done, `current_` equals the size and no child is stopped.
void Sequence::stop() {
  if (current_ < actions_.size()) actions_[current_]->stop();
  Action::stop();
}

// --- Spawn -------------------------------------------------------------------------

Spawn::Spawn(const std::vector<Action*>& actions)
    : Action(longestDuration(actions)), actions_(retainAll(actions)) {}

Spawn* Spawn::create(std::initializer_list<Action*> actions) {
  return create(std::vector<Action*>(actions));
}

Spawn* Spawn::create(const std::vector<Action*>& actions) {
  return autoreleased(new Spawn(actions));
}

void Spawn::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  for (const RefPtr<Action>& action : actions_) action->startWithTarget(target);
}

// Every unfinished child gets the full `dt`. With children of 1 s and 2 s, a first step of 2.5 s
// leaves 1.5 s and 0.5 s, so 0.5 s is returned: the time since the last one ended.
float Spawn::step(float dt) {
  assert(!isDone() && !isStopped());
  float left = dt;  // the least time left over by an action that ends in this step
  bool allDone = true;
  for (const RefPtr<Action>& action : actions_) {
    if (action->isDone()) continue;
    const float actionLeft = action->step(dt);
    if (isStopped()) return 0.0f;
    if (action->isDone()) {
      left = std::min(left, actionLeft);
    } else {
      allDone = false;
    }
  }
  if (!allDone) return 0.0f;
  markDone();
  return left;
}

void Spawn::stop() {
  for (const RefPtr<Action>& action : actions_) {
    if (!action->isDone()) action->stop();
  }
  Action::stop();
}

// --- Repeat, RepeatForever -----------------------------------------------------------

Repeat::Repeat(Action* action, unsigned times, float duration)
    : Action(duration), action_(action), times_(times) {
  assert(action != nullptr);
}

Repeat* Repeat::create(Action* action, unsigned times) {
  return autoreleased(new Repeat(action, times, action->getDuration() * static_cast<float>(times)));
}

void Repeat::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  loops_ = 0;
  action_->startWithTarget(target);
}

float Repeat::step(float dt) {
  assert(!isDone() && !isStopped());
  if (loops_ >= times_) {  // zero times
    markDone();
    return dt;
  }
  float left = action_->step(dt);
  while (!isStopped() && action_->isDone()) {
    // An endless repeat never counts its loops, so `loops_` stays 0 and cannot reach `kEndless`.
    if (times_ != kEndless && ++loops_ >= times_) {
      markDone();
      return left;
    }
    if (!startNextLoop()) break;
    left = action_->step(left);
  }
  return 0.0f;
}

// The action is restarted even when this returns false, so the next frame's step finds it ready to
// run. A counted repeat needs no such break, because `times_` bounds its loops.
bool Repeat::startNextLoop() {
  action_->startWithTarget(getTarget());
  // An endless loop that takes no time would never hand the frame back.
  return times_ != kEndless || action_->getDuration() > 0.0f;
}

void Repeat::stop() {
  action_->stop();
  Action::stop();
}

RepeatForever::RepeatForever(Action* action)
    : Repeat(action, kEndless, std::numeric_limits<float>::infinity()) {}

RepeatForever* RepeatForever::create(Action* action) {
  return autoreleased(new RepeatForever(action));
}

}  // namespace engine
