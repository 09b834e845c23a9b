#include "engine/action/ActionManager.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/action/Action.h"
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
/// the step loop asks of every action, so that the loop reads the action and
/// its node only for the actions it steps.
struct Slot {
  Action* action;           // retained; nullptr once removed, until compaction
  TargetActions* target;    // valid while `action` is set
  Node* node;               // target->target, for fetching it ahead of its step
  std::uint64_t firstStep;  // the number of the update that takes its first step
  bool paused;              // target->paused, kept equal by pause and resume
};

/// How many slots ahead the step loop asks the processor to fetch an action
/// and its node: they are scattered on the heap, and the step itself is short.
constexpr std::size_t kFetchAhead = 8;

/// Asks for the cache lines of the first 128 bytes of `object` (two or three,
/// as it is aligned): an action's fields and a node's transform lie within them.
/// An emptied slot holds null, which is not fetched (no offset from null).
void fetchAhead(const void* object) {
  if (object == nullptr) return;
  const auto* bytes = static_cast<const char*>(object);
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + 64);
  __builtin_prefetch(bytes + 127);
}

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
    slots[action->managerSlot_].action = nullptr;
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
    for (const Action* action : entry.actions) slots[action->managerSlot_].paused = paused;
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
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (i + kFetchAhead < slots.size()) {
        const Slot& ahead = slots[i + kFetchAhead];
        fetchAhead(ahead.action);
        fetchAhead(ahead.node);
      }
      const Slot slot = slots[i];
      if (slot.action == nullptr || slot.firstStep > updates || slot.paused) continue;
      slot.action->step(dt);
      if (slot.action->isDone() && slots[i].action == slot.action) remove(*slot.target, slot.action);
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
  impl_->slots.push_back({action, &entry, target, impl_->updates + 1, entry.paused});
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
