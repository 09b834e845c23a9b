#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"

namespace engine::testing {

inline constexpr float kFrame = 1.0f / 60.0f;  // seconds

/// A node that reports its destruction.
class TrackedNode : public Node {
public:
  /// Carries one reference, not autoreleased.
  explicit TrackedNode(bool* destroyed) : destroyed_(destroyed) {}
  ~TrackedNode() override { *destroyed_ = true; }

private:
  bool* destroyed_;
};

/// Runs actions on plain nodes through the director's action manager, as on
/// running nodes, and steps the manager by hand.
class ActionFixture : public ::testing::Test {
protected:
  void TearDown() override {
    manager().removeAllActions();
    AutoreleasePool::instance().drain();
  }

  static ActionManager& manager() { return Director::getInstance().getActionManager(); }

  /// A new node, held by the fixture.
  Node* makeNode() {
    nodes_.emplace_back(Node::create());
    return nodes_.back().get();
  }

  /// Runs `action` on `node` as if the node were running (not paused).
  static Action* run(Node* node, Action* action) {
    manager().addAction(action, node, false);
    return action;
  }

  /// Steps the manager `count` times by `dt` seconds.
  static void frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) manager().update(dt);
  }

private:
  std::vector<RefPtr<Node>> nodes_;
};

}  // namespace engine::testing
