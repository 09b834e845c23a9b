/*
 * Hands touches, keys and wheel turns to registered listeners: negative fixed priorities, then the
 * scene graph with the topmost node first, then positive ones. inDispatchOrder builds a fresh,
 * reference-holding list for each new touch, key or wheel event, so handlers may add or remove
 * listeners while it is walked; isAskable checks each listener again just before its turn.
 * Listeners that claim a touch when it begins are kept in claimers_, and its moves, end and cancel
 * go to them alone. touch_ carries the one touch there is at a time.
 */
#include "engine/runtime/EventDispatcher.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

using DrawIndex = std::unordered_map<const Node*, std::size_t>;

/// Numbers the `wanted` nodes under `node` in the order they are drawn,
/// skipping hidden subtrees (children of z < 0, the node, then the rest).
void numberInDrawOrder(const Node& node, const std::unordered_set<const Node*>& wanted, DrawIndex& index) {
  if (!node.isVisible()) return;
  const std::vector<Node*>& children = node.getChildren();
  std::size_t i = 0;
  // Relies on the children being sorted by local z order, since it stops at the first one of 0 or
  // more.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    numberInDrawOrder(*children[i], wanted, index);
  // The number is the count so far: with all three wanted, a node with one child at z -1 and one
  // at z 0 gets 1, the children 0 and 2.
  if (wanted.contains(&node)) index.emplace(&node, index.size());
  for (; i < children.size(); ++i) numberInDrawOrder(*children[i], wanted, index);
}

// A visible node under a hidden parent is not drawn, so the whole chain up to the root must be
// visible.
bool isShown(const Node& node) {
  for (const Node* n = &node; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

}  // namespace

// --- Touch and listeners -----------------------------------------------------

void Touch::begin(int id, Vec2 location) {
  id_ = id;
  location_ = location;
  previousLocation_ = location;
  startLocation_ = location;
}

void Touch::moveTo(Vec2 location) {
  // Must come first, or the previous location would equal the new one.
  previousLocation_ = location_;
  location_ = location;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  auto* listener = new EventListenerTouchOneByOne();
  listener->autorelease();
  return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
  auto* listener = new EventListenerKeyboard();
  listener->autorelease();
  return listener;
}

EventListenerMouse* EventListenerMouse::create() {
  auto* listener = new EventListenerMouse();
  listener->autorelease();
  return listener;
}

// --- registration ------------------------------------------------------------

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
  removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  assert(listener != nullptr && node != nullptr);
  listener->node_ = node;
  // Zero marks a scene-graph listener, whose rank comes from the drawing order at dispatch, not
  // from a number.
  listener->fixedPriority_ = 0;
  registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  assert(listener != nullptr && priority != 0 && "fixed priority 0 is the scene graph's");
  listener->node_ = nullptr;
  listener->fixedPriority_ = priority;
  registerListener(listener);
}

// Sorts the listener into one list by its type; the dispatch functions rely on this for their
// static casts. The list retains it until it is removed.
void EventDispatcher::registerListener(EventListener* listener) {
  assert(!listener->registered_ && "a listener is registered once");
  listener->registered_ = true;
  if (dynamic_cast<EventListenerTouchOneByOne*>(listener) != nullptr) {
    touchListeners_.emplace_back(listener);
  } else if (dynamic_cast<EventListenerMouse*>(listener) != nullptr) {
    mouseListeners_.emplace_back(listener);
  } else {
    assert(dynamic_cast<EventListenerKeyboard*>(listener) != nullptr);
    keyboardListeners_.emplace_back(listener);
  }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (listener == nullptr || !listener->registered_) return;
  const RefPtr<EventListener> keepAlive(listener);  // released below, maybe in its own handler
  // A dispatch in progress may still hold this listener in its own list; the cleared flag makes it
  // pass over it. A claimed touch is dropped below without a call to onTouchCancelled.
  listener->registered_ = false;
  listener->node_ = nullptr;
  std::erase_if(claimers_, [listener](const auto& claimer) { return claimer.get() == listener; });
  std::erase(touchListeners_, listener);
  std::erase(keyboardListeners_, listener);
  std::erase(mouseListeners_, listener);
}

// Matches are collected first, because removeEventListener erases from the lists being walked. A
// null `node` matches the fixed-priority listeners.
void EventDispatcher::removeEventListenersForTarget(const Node* node) {
  std::vector<RefPtr<EventListener>> found;
  for (const auto* listeners : {&touchListeners_, &keyboardListeners_, &mouseListeners_}) {
    for (const RefPtr<EventListener>& listener : *listeners) {
      if (listener->node_ == node) found.push_back(listener);
    }
  }
  for (const RefPtr<EventListener>& listener : found) removeEventListener(listener.get());
}

void EventDispatcher::removeAllEventListeners() {
  for (auto* listeners : {&touchListeners_, &keyboardListeners_, &mouseListeners_}) {
    for (const RefPtr<EventListener>& listener : *listeners) {
      listener->registered_ = false;
      listener->node_ = nullptr;
    }
  }
  claimers_.clear();
  touchListeners_.clear();
  keyboardListeners_.clear();
  mouseListeners_.clear();
}

// --- dispatch ----------------------------------------------------------------

void EventDispatcher::setEnabled(bool enabled) {
  // Claimers are cancelled at the last known location, since the touch's real end would be dropped
  // while disabled and they would wait for it.
  if (!enabled) dispatchClaimedTouch(TouchPhase::Cancelled, touch_.getLocation());
  enabled_ = enabled;
}

void EventDispatcher::dispatchTouchBegan(Vec2 location) {
  if (!enabled_) return;
  // A new touch with no end to the last one cancels that one first, before touch_ is overwritten.
  dispatchClaimedTouch(TouchPhase::Cancelled, touch_.getLocation());
  touch_.begin(0, location);
  for (const RefPtr<EventListener>& listener : inDispatchOrder(touchListeners_)) {
    if (!isAskable(*listener)) continue;
    auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
    const auto began = touchListener->onTouchBegan;  // the handler may replace itself
    if (!began || !began(touch_)) continue;
    if (!touchListener->registered_) continue;  // it removed itself while claiming
    claimers_.emplace_back(touchListener);
    // Listeners further down are then not asked. Those that claimed earlier without swallowing
    // keep the touch too.
    if (touchListener->isSwallowTouches()) break;
  }
}

void EventDispatcher::dispatchTouchMoved(Vec2 location) {
  if (enabled_) dispatchClaimedTouch(TouchPhase::Moved, location);
}

void EventDispatcher::dispatchTouchEnded(Vec2 location) {
  if (enabled_) dispatchClaimedTouch(TouchPhase::Ended, location);
}

void EventDispatcher::dispatchTouchCancelled(Vec2 location) {
  if (enabled_) dispatchClaimedTouch(TouchPhase::Cancelled, location);
}

void EventDispatcher::dispatchClaimedTouch(TouchPhase phase, Vec2 location) {
  if (claimers_.empty()) return;
  touch_.moveTo(location);
  // The touch ends before its last handlers run, so they may start a new one.
  const std::vector<RefPtr<EventListenerTouchOneByOne>> claimers =
      phase == TouchPhase::Moved ? claimers_ : std::exchange(claimers_, {});
  for (const RefPtr<EventListenerTouchOneByOne>& claimer : claimers) {
    const Node* node = claimer->node_;
    // Only isRunning is asked, not isShown, so a node hidden in mid-touch still hears the end. A
    // claimer dropped here gets no cancel.
    if (!claimer->registered_ || !claimer->enabled_ || (node != nullptr && !node->isRunning())) {
      std::erase(claimers_, claimer);  // it loses the touch
      continue;
    }
    const auto handler = phase == TouchPhase::Moved   ? claimer->onTouchMoved
                         : phase == TouchPhase::Ended ? claimer->onTouchEnded
                                                      : claimer->onTouchCancelled;
    if (handler) handler(touch_);
  }
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
  dispatchKey(key, true);
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
  dispatchKey(key, false);
}

// Keys are not swallowed: one listener's handling does not keep them from the next. The handler is
// copied before the call, so it may replace itself.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
  if (!enabled_) return;
  for (const RefPtr<EventListener>& listener : inDispatchOrder(keyboardListeners_)) {
    if (!isAskable(*listener)) continue;
    const auto& keyboardListener = static_cast<const EventListenerKeyboard&>(*listener);
    const auto handler = pressed ? keyboardListener.onKeyPressed : keyboardListener.onKeyReleased;
    if (handler) handler(key);
  }
}

void EventDispatcher::dispatchScroll(Vec2 location, float notches) {
  if (!enabled_) return;
  for (const RefPtr<EventListener>& listener : inDispatchOrder(mouseListeners_)) {
    if (!isAskable(*listener)) continue;
    const auto handler = static_cast<const EventListenerMouse&>(*listener).onScroll;
    // The first handler to return true stops the search. The location is only passed on, so
    // hit-testing is the handler's work.
    if (handler && handler(location, notches)) return;
  }
}

bool EventDispatcher::isAskable(const EventListener& listener) {
  if (!listener.registered_ || !listener.enabled_) return false;
  const Node* node = listener.node_;
  // Asked again at each turn, because an earlier handler may have hidden the node or taken it off
  // the stage. Without a node only the two flags count.
  return node == nullptr || (node->isRunning() && isShown(*node));
}

std::vector<RefPtr<EventListener>> EventDispatcher::inDispatchOrder(
    const std::vector<RefPtr<EventListener>>& all) const {
  std::unordered_set<const Node*> nodes;
  for (const RefPtr<EventListener>& listener : all) {
    if (listener->node_ != nullptr) nodes.insert(listener->node_);
  }
  DrawIndex drawIndex;
  if (const Scene* scene = Director::getInstance().getRunningScene(); scene != nullptr && !nodes.empty()) {
    numberInDrawOrder(*scene, nodes, drawIndex);
  }

  std::vector<RefPtr<EventListener>> ordered;
  for (const RefPtr<EventListener>& listener : all) {
    // Keeps only nodes that have a number, that is, shown ones in the running scene; the sort's
    // `at` calls depend on it, as they throw for a missing key.
    if (listener->node_ == nullptr || drawIndex.contains(listener->node_)) ordered.push_back(listener);
  }
  // Rank: fixed < 0, then the scene graph, then fixed > 0.
  const auto group = [](const EventListener& l) {
    return l.node_ != nullptr ? 1 : (l.fixedPriority_ < 0 ? 0 : 2);
  };
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                     if (group(*a) != group(*b)) return group(*a) < group(*b);
                     // Higher numbers are drawn later and so lie on top: nodes 0, 1, 2 are asked
                     // as 2, 1, 0.
                     if (a->node_ != nullptr && a->node_ != b->node_)
                       return drawIndex.at(a->node_) > drawIndex.at(b->node_);
                     // Ascending, so -5 is asked before -1. Listeners on the same node all hold 0
                     // and compare equal.
                     return a->fixedPriority_ < b->fixedPriority_;  // equal: order of registration (stable)
                   });
  return ordered;
}

}  // namespace engine
