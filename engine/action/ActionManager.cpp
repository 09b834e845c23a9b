#include "engine/action/ActionManager.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <unordered_map>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

/// The actions of one node, in order of arrival.
struct TargetActions {
  Node* target = nullptr;        // retained; nullptr once the node has no actions left
  std::vector<Action*> actions;  // retained; nullptr marks a removed slot until compaction
  std::size_t live = 0;          // non-null slots
  bool paused = false;
};

}  // namespace

// Removal never shortens a list that an update may be walking: it empties the
// slot (and, for the last action of a node, marks the node's list dead), and
// the lists are compacted after the update. Releases are collected and done
// last, because releasing can destroy a node whose destructor comes back here.
struct ActionManager::Impl {
  std::vector<std::unique_ptr<TargetActions>> targets;  // in order of first action
  std::unordered_map<const Node*, TargetActions*> byTarget;
  std::vector<Ref*> pendingReleases;  // actions and nodes let go of, released when safe
  bool updating = false;
  bool needsCompaction = false;

  TargetActions* find(const Node* target) const {
    const auto it = byTarget.find(target);
    return it == byTarget.end() ? nullptr : it->second;
  }

  TargetActions& findOrAdd(Node* target, bool paused) {
    if (TargetActions* existing = find(target)) return *existing;
    target->retain();
    auto entry = std::make_unique<TargetActions>();
    entry->target = target;
    entry->paused = paused;
    TargetActions& added = *entry;
    targets.push_back(std::move(entry));
    byTarget.emplace(target, &added);
    return added;
  }

  void removeSlot(TargetActions& entry, std::size_t index) {
    Action* action = entry.actions[index];
    entry.actions[index] = nullptr;
    --entry.live;
    needsCompaction = true;
    action->stop();
    pendingReleases.push_back(action);
    if (entry.live == 0) dropTarget(entry);
  }

  void dropTarget(TargetActions& entry) {
    byTarget.erase(entry.target);
    pendingReleases.push_back(entry.target);
    entry.target = nullptr;
    needsCompaction = true;
  }

  void removeAllOf(TargetActions& entry) {
    for (std::size_t i = 0; i < entry.actions.size() && entry.target != nullptr; ++i) {
      if (entry.actions[i] != nullptr) removeSlot(entry, i);
    }
  }

  /// Removes the first (or, with `all`, every) action of `target` with `tag`.
  void removeByTag(int tag, const Node* target, bool all) {
    assert(tag != kInvalidTag);
    TargetActions* entry = find(target);
    if (entry == nullptr) return;
    for (std::size_t i = 0; i < entry->actions.size() && entry->target != nullptr; ++i) {
      const Action* action = entry->actions[i];
      if (action == nullptr || action->getTag() != tag) continue;
      removeSlot(*entry, i);
      if (!all) return;
    }
  }

  void stepTarget(TargetActions& entry, float dt) {
    // Actions added meanwhile sit beyond `count`: they take their first step next update.
    const std::size_t count = entry.actions.size();
    for (std::size_t i = 0; i < count && entry.target != nullptr && !entry.paused; ++i) {
      Action* action = entry.actions[i];
      if (action == nullptr) continue;
      action->step(dt);
      if (action->isDone() && entry.actions[i] == action) removeSlot(entry, i);
    }
  }

  void compact() {
    if (!needsCompaction) return;
    needsCompaction = false;
    std::erase_if(targets, [](const std::unique_ptr<TargetActions>& entry) { return entry->target == nullptr; });
    for (const std::unique_ptr<TargetActions>& entry : targets) {
      if (entry->live != entry->actions.size()) std::erase(entry->actions, nullptr);
    }
  }

  /// Releases what was let go of, unless an update is walking the lists.
  void releasePending() {
    if (updating) return;
    compact();
    while (!pendingReleases.empty()) {
      std::vector<Ref*> releasing;
      releasing.swap(pendingReleases);
      for (Ref* object : releasing) object->release();
    }
  }
};

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager::~ActionManager() {
  removeAllActions();
  delete impl_;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  assert(action != nullptr && target != nullptr);
  assert(action->getTarget() == nullptr && "the action already runs");
  TargetActions& entry = impl_->findOrAdd(target, paused);
  action->retain();
  entry.actions.push_back(action);
  ++entry.live;
  action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (TargetActions* entry = impl_->find(target)) impl_->removeAllOf(*entry);
  impl_->releasePending();
}

void ActionManager::removeAction(Action* action) {
  if (action == nullptr || action->getTarget() == nullptr) return;
  TargetActions* entry = impl_->find(action->getTarget());
  if (entry == nullptr) return;
  const auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
  if (it != entry->actions.end()) impl_->removeSlot(*entry, static_cast<std::size_t>(it - entry->actions.begin()));
  impl_->releasePending();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  impl_->removeByTag(tag, target, false);
  impl_->releasePending();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  impl_->removeByTag(tag, target, true);
  impl_->releasePending();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  assert(tag != kInvalidTag);
  const TargetActions* entry = impl_->find(target);
  if (entry == nullptr) return nullptr;
  for (Action* action : entry->actions) {
    if (action != nullptr && action->getTag() == tag) return action;
  }
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  const TargetActions* entry = impl_->find(target);
  return entry == nullptr ? 0 : entry->live;
}

void ActionManager::pauseTarget(Node* target) {
  if (TargetActions* entry = impl_->find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (TargetActions* entry = impl_->find(target)) entry->paused = false;
}

void ActionManager::removeAllActions() {
  for (const std::unique_ptr<TargetActions>& entry : impl_->targets) {
    if (entry->target != nullptr) impl_->removeAllOf(*entry);
  }
  impl_->releasePending();
}

void ActionManager::update(float dt) {
  assert(!impl_->updating && "the action manager is already updating");
  impl_->updating = true;
  // Nodes that get their first action meanwhile sit beyond `count`.
  const std::size_t count = impl_->targets.size();
  for (std::size_t i = 0; i < count; ++i) impl_->stepTarget(*impl_->targets[i], dt);
  impl_->updating = false;
  impl_->releasePending();
}

}  // namespace engine
