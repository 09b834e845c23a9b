#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Puts the node at `position` (design points, in the parent's space) at once.
class Place : public ActionInstant {
public:
  static Place* create(Vec2 position);

protected:
  explicit Place(Vec2 position) : position_(position) {}
  void perform() override;

private:
  Vec2 position_;
};

/// Makes the node visible.
class Show : public ActionInstant {
public:
  static Show* create();

protected:
  Show() = default;
  void perform() override;
};

/// Hides the node.
class Hide : public ActionInstant {
public:
  static Hide* create();

protected:
  Hide() = default;
  void perform() override;
};

/// Removes the node from its parent with cleanup: its actions and schedules
/// stop, the sequence holding this step included, so steps after it do not
/// run. Safe as the last step of a sequence the node runs: the action manager
/// keeps the node alive until the update is over.
class RemoveSelf : public ActionInstant {
public:
  static RemoveSelf* create();

protected:
  RemoveSelf() = default;
  void perform() override;
};

/// Calls a function. It may stop or start actions, this one's included, and
/// change the scene graph.
class CallFunc : public ActionInstant {
public:
  static CallFunc* create(std::function<void()> function);

protected:
  explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
  void perform() override;

private:
  std::function<void()> function_;
};

}  // namespace engine
