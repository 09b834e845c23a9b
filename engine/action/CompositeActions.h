#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

/// Runs actions one after the other. A step that finishes one hands its unused
/// time to the next, so instant steps (call-backs, remove-self) right after an
/// interval run in the same frame that interval ends. Retains its actions.
class Sequence : public Action {
public:
  static Sequence* create(std::initializer_list<Action*> actions);
  static Sequence* create(const std::vector<Action*>& actions);

  void startWithTarget(Node* target) override;
  float step(float dt) override;
  void stop() override;

protected:
  explicit Sequence(const std::vector<Action*>& actions);

private:
  std::vector<RefPtr<Action>> actions_;
  std::size_t current_ = 0;  // index of the running action
};

/// Runs actions side by side; done when the longest is. Retains its actions.
class Spawn : public Action {
public:
  static Spawn* create(std::initializer_list<Action*> actions);
  static Spawn* create(const std::vector<Action*>& actions);

  void startWithTarget(Node* target) override;
  float step(float dt) override;
  void stop() override;

protected:
  explicit Spawn(const std::vector<Action*>& actions);

private:
  std::vector<RefPtr<Action>> actions_;
};

/// Runs an action `times` times; each loop starts where the last one left off
/// and gets its unused time. Retains the action.
class Repeat : public Action {
public:
  static Repeat* create(Action* action, unsigned times);

  void startWithTarget(Node* target) override;
  float step(float dt) override;
  void stop() override;

protected:
  Repeat(Action* action, unsigned times, float duration);
  static constexpr unsigned kEndless = 0xFFFFFFFFu;

private:
  /// Starts the next loop; false when none is left to run in this step.
  bool startNextLoop();

  RefPtr<Action> action_;
  unsigned times_;      // kEndless for RepeatForever
  unsigned loops_ = 0;  // loops finished
};

/// Runs an action again and again, never done. An endless rotation keeps an
/// exact rate: the time of each frame carries over from loop to loop. A loop
/// that takes no time runs once per frame.
class RepeatForever : public Repeat {
public:
  static RepeatForever* create(Action* action);

protected:
  explicit RepeatForever(Action* action);
};

}  // namespace engine
