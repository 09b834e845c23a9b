#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

/// Runs the actions of all nodes; the director steps it once per frame.
///
/// Every update steps each action of an unpaused node once, in the order the
/// actions were run. An action added during a frame takes its first step in
/// the next update.
/// Actions may be added or removed (also their own, also other targets') from
/// inside an action's step or call-back without anyone being skipped or
/// stepped twice in that update. Finished actions are removed and released.
class ActionManager {
public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  /// Starts `action` on `target` (both retained while it runs); `paused`
  /// when the target is not running.
  void addAction(Action* action, Node* target, bool paused);
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  /// Removes the first action of `target` with `tag`.
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
  [[nodiscard]] std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  /// Removes every action of every target.
  void removeAllActions();

  /// Advances every unpaused action by `dt` seconds.
  void update(float dt);

private:
  struct Impl;
  Impl* impl_;
};

}  // namespace engine
