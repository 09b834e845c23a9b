#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/EventListener.h"

namespace engine {

class Node;

/// Hands touches and keys to listeners, in priority order:
///
/// 1. fixed-priority listeners with a priority < 0, lower values first;
/// 2. scene-graph priority listeners, the node drawn on top first (the order
///    of a draw traversal of the running scene, reversed; several listeners of
///    one node in order of registration);
/// 3. fixed-priority listeners with a priority > 0, lower values first.
///
/// Equal fixed priorities go in order of registration. A scene-graph listener
/// is asked only while its node is running and it and all its ancestors are
/// visible. Touch: a claimed touch's moves, end and cancel go to its claimers
/// (in the order they claimed it) whatever their visibility; a claimer whose
/// node has left the stage, or that was removed or disabled, gets no more of
/// that touch. Keys go to every listener, nothing is swallowed. A wheel turn
/// goes to the first listener that uses it.
///
/// Listeners may be added or removed from inside handlers: one removed is not
/// called again, one added is first asked for the next touch or key.
///
/// While disabled (the director disables it during a fade between scenes)
/// every event is ignored, and disabling cancels a touch in progress.
class EventDispatcher {
public:
  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // --- registration ----------------------------------------------------------
  /// Registers `listener` (retained; not yet registered) with the scene-graph
  /// priority of `node`.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  /// Registers `listener` (retained; not yet registered) with a fixed
  /// `priority`, which must not be 0 (see the class comment for the order).
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  /// Unregisters and releases `listener`; a listener not registered is ignored.
  void removeEventListener(EventListener* listener);
  /// Removes every listener associated with `node` (not its children's).
  void removeEventListenersForTarget(const Node* node);
  void removeAllEventListeners();

  // --- input entry points (between frames; design points, y up) -------------
  /// One touch at a time (id 0): a new touch that begins while one is in
  /// progress cancels the old one first.
  void dispatchTouchBegan(Vec2 location);
  void dispatchTouchMoved(Vec2 location);
  void dispatchTouchEnded(Vec2 location);
  void dispatchTouchCancelled(Vec2 location);
  void dispatchKeyPressed(KeyCode key);
  void dispatchKeyReleased(KeyCode key);
  /// The mouse wheel turned `notches` with the pointer at `location`: asked
  /// in priority order until a listener uses it.
  void dispatchScroll(Vec2 location, float notches);

  void setEnabled(bool enabled);
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  /// True between a claimed touch's start and its end or cancel.
  [[nodiscard]] bool isTouchInProgress() const { return !claimers_.empty(); }

private:
  enum class TouchPhase { Moved, Ended, Cancelled };

  void registerListener(EventListener* listener);
  /// Registered listeners of `all` in the order of the class comment.
  [[nodiscard]] std::vector<RefPtr<EventListener>> inDispatchOrder(
      const std::vector<RefPtr<EventListener>>& all) const;
  /// True when `listener` may take an event that starts now.
  [[nodiscard]] static bool isAskable(const EventListener& listener);
  void dispatchClaimedTouch(TouchPhase phase, Vec2 location);
  void dispatchKey(KeyCode key, bool pressed);

  std::vector<RefPtr<EventListener>> touchListeners_;         // in order of registration
  std::vector<RefPtr<EventListener>> keyboardListeners_;      // in order of registration
  std::vector<RefPtr<EventListener>> mouseListeners_;         // in order of registration
  std::vector<RefPtr<EventListenerTouchOneByOne>> claimers_;  // of the touch in progress
  Touch touch_;
  bool enabled_ = true;
};

}  // namespace engine
