#include "engine/action/ActionManager.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/action/Action.h"
#include "engine/action/IntervalActions.h"  // ActionInterval::stepBetween
#include "engine/scene/Node.h"

namespace engine {
namespace {

/// The actions of one node.
struct TargetActions {
  Node* target = nullptr;        // retained while it has actions
  std::vector<Action*> actions;  // in order of arrival
  bool paused = false;
};

/// One running action, in the order all actions are stepped. It carries what
/// the step loop asks of every action, so that the loop reads the action only
/// for the actions it steps, and an interval action's node and kind without
/// reading it; `stepsFrom` is the loop's one test of whether to step it.
struct Slot {
  /// `stepsFrom` of a slot that steps in no update: paused, or emptied.
  static constexpr std::uint64_t kNever = UINT64_MAX;

  Action* action;             // retained; nullptr once removed, until compaction
  TargetActions* target;      // valid while `action` is set
  Node* node;                 // target->target
  std::uint64_t firstStep;    // the number of the update that takes its first step
  std::uint64_t stepsFrom;    // firstStep, or kNever while paused or emptied
  ActionInterval::Kind kind;  // an interval action's kind, at hand before its fields are
  bool interval;              // `action` is an ActionInterval
};

}  // namespace

// Actions step in the order they were run, from one flat list of slots.
// Removal never shortens that list while an update may be walking it: it
// empties the slot, and the list is compacted after the update. Releases are
// collected and done last, because releasing can destroy a node whose
// destructor comes back here.
struct ActionManager::Impl {
  std::vector<Slot> slots;
  std::unordered_map<const Node*, std::unique_ptr<TargetActions>> byTarget;
  std::vector<Ref*> pendingReleases;  // actions and nodes let go of, released when safe
  std::uint64_t updates = 0;          // updates begun
  bool updating = false;
  bool needsCompaction = false;

  TargetActions* find(const Node* target) const {
    const auto it = byTarget.find(target);
    return it == byTarget.end() ? nullptr : it->second.get();
  }

  TargetActions& findOrAdd(Node* target, bool paused) {
    if (TargetActions* existing = find(target)) return *existing;
    target->retain();
    auto entry = std::make_unique<TargetActions>();
    entry->target = target;
    entry->paused = paused;
    TargetActions& added = *entry;
    byTarget.emplace(target, std::move(entry));
    return added;
  }

  /// Stops `action` (one of `entry`'s) and lets go of it, and of the node
  /// when it was the node's last.
  void remove(TargetActions& entry, Action* action) {
    std::erase(entry.actions, action);
    Slot& slot = slots[action->managerSlot_];
    slot.action = nullptr;
    slot.stepsFrom = Slot::kNever;
    needsCompaction = true;
    action->stop();
    pendingReleases.push_back(action);
    if (entry.actions.empty()) {
      Node* target = entry.target;
      byTarget.erase(target);  // destroys `entry`
      pendingReleases.push_back(target);
    }
  }

  void setPaused(TargetActions& entry, bool paused) {
    entry.paused = paused;
    for (const Action* action : entry.actions) {
      Slot& slot = slots[action->managerSlot_];
      slot.stepsFrom = paused ? Slot::kNever : slot.firstStep;
    }
  }

  void removeAllOf(TargetActions& entry) {
    const std::vector<Action*> actions = entry.actions;
    for (Action* action : actions) remove(entry, action);
  }

  /// Removes the first (or, with `all`, every) action of `target` with `tag`.
  void removeByTag(int tag, const Node* target, bool all) {
    assert(tag != kInvalidTag);
    TargetActions* entry = find(target);
    if (entry == nullptr) return;
    const std::vector<Action*> actions = entry->actions;
    for (Action* action : actions) {
      if (action->getTag() != tag) continue;
      const bool last = entry->actions.size() == 1;
      remove(*entry, action);
      if (!all || last) return;
    }
  }

  void stepAll(float dt) {
    const std::uint64_t update = updates;  // at hand in the loop: no step changes it
    for (std::size_t i = 0; i < slots.size(); ++i) {
      // `slot` is read before any step: a step may add actions, which moves the slots.
      const Slot& slot = slots[i];
      if (slot.stepsFrom > update) continue;
      Action* action = slot.action;
      if (slot.interval && static_cast<ActionInterval*>(action)->stepBetween(*slot.node, slot.kind, dt))
        continue;
      TargetActions* target = slot.target;
      action->step(dt);
      if (action->isDone() && slots[i].action == action) remove(*target, action);
    }
  }

  void compact() {
    if (!needsCompaction) return;
    needsCompaction = false;
    std::erase_if(slots, [](const Slot& slot) { return slot.action == nullptr; });
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i].action->managerSlot_ = i;
  }

  /// Releases what was let go of, unless an update is walking the slots.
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
  action->managerSlot_ = impl_->slots.size();
  const auto* interval = dynamic_cast<const ActionInterval*>(action);
  const std::uint64_t firstStep = impl_->updates + 1;
  impl_->slots.push_back({action, &entry, target, firstStep, entry.paused ? Slot::kNever : firstStep,
                          interval != nullptr ? interval->kind_ : ActionInterval::Kind::kCustom,
                          interval != nullptr});
  action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (TargetActions* entry = impl_->find(target)) impl_->removeAllOf(*entry);
  impl_->releasePending();
}

void ActionManager::removeAction(Action* action) {
  if (action == nullptr || action->getTarget() == nullptr) return;
  TargetActions* entry = impl_->find(action->getTarget());
  if (entry != nullptr &&
      std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
    impl_->remove(*entry, action);
  }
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
  const auto it = std::find_if(entry->actions.begin(), entry->actions.end(),
                               [tag](const Action* action) { return action->getTag() == tag; });
  return it == entry->actions.end() ? nullptr : *it;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  const TargetActions* entry = impl_->find(target);
  return entry == nullptr ? 0 : entry->actions.size();
}

void ActionManager::pauseTarget(Node* target) {
  if (TargetActions* entry = impl_->find(target)) impl_->setPaused(*entry, true);
}

void ActionManager::resumeTarget(Node* target) {
  if (TargetActions* entry = impl_->find(target)) impl_->setPaused(*entry, false);
}

void ActionManager::removeAllActions() {
  std::vector<TargetActions*> entries;
  entries.reserve(impl_->byTarget.size());
  for (const auto& [target, entry] : impl_->byTarget) entries.push_back(entry.get());
  for (TargetActions* entry : entries) impl_->removeAllOf(*entry);
  impl_->releasePending();
}

void ActionManager::update(float dt) {
  assert(!impl_->updating && "the action manager is already updating");
  impl_->updating = true;
  ++impl_->updates;
  impl_->stepAll(dt);
  impl_->updating = false;
  impl_->releasePending();
}

}  // namespace engine
