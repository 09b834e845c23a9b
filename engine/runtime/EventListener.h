#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

/// One finger (or the mouse) on the screen. Locations in design points of the
/// screen, origin bottom-left, y up.
class Touch {
public:
  [[nodiscard]] int getId() const { return id_; }
  [[nodiscard]] Vec2 getLocation() const { return location_; }
  /// Where the touch was before its last move (its start before any move).
  [[nodiscard]] Vec2 getPreviousLocation() const { return previousLocation_; }
  [[nodiscard]] Vec2 getStartLocation() const { return startLocation_; }
  /// The last move: location - previous location.
  [[nodiscard]] Vec2 getDelta() const { return location_ - previousLocation_; }

private:
  friend class EventDispatcher;
  void begin(int id, Vec2 location);
  void moveTo(Vec2 location);

  int id_ = 0;
  Vec2 location_;
  Vec2 previousLocation_;
  Vec2 startLocation_;
};

/// Keys the game listens to. The device back key and Escape are one code;
/// Enter is either Return key, M the letter in any case.
enum class KeyCode {
  Unknown,
  Back,
  Escape = Back,
  Space,
  Enter,
  M,
  C,
  R,
};

/// The base of every listener. Registered with the event dispatcher, which
/// retains it while registered. A disabled listener is skipped.
class EventListener : public Ref {
public:
  void setEnabled(bool enabled) { enabled_ = enabled; }
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  [[nodiscard]] bool isRegistered() const { return registered_; }
  /// The node of a scene-graph priority listener, else nullptr.
  [[nodiscard]] Node* getAssociatedNode() const { return node_; }
  /// The priority of a fixed-priority listener, else 0.
  [[nodiscard]] int getFixedPriority() const { return fixedPriority_; }

protected:
  EventListener() = default;

private:
  friend class EventDispatcher;

  Node* node_ = nullptr;   // not retained; the node unregisters it when it dies
  int fixedPriority_ = 0;  // 0 for scene-graph priority
  bool registered_ = false;
  bool enabled_ = true;
};

/// Receives one touch at a time. A listener claims a touch by returning true
/// from `onTouchBegan`; only claimers receive its moves, end or cancel. A
/// swallowing claimer hides the touch from every listener after it.
/// Handlers left empty are not called; an empty `onTouchBegan` never claims.
class EventListenerTouchOneByOne : public EventListener {
public:
  /// Autoreleased.
  static EventListenerTouchOneByOne* create();

  void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
  [[nodiscard]] bool isSwallowTouches() const { return swallowTouches_; }

  std::function<bool(const Touch&)> onTouchBegan;
  std::function<void(const Touch&)> onTouchMoved;
  std::function<void(const Touch&)> onTouchEnded;
  std::function<void(const Touch&)> onTouchCancelled;

private:
  bool swallowTouches_ = false;
};

/// Receives every key press and release.
class EventListenerKeyboard : public EventListener {
public:
  /// Autoreleased.
  static EventListenerKeyboard* create();

  std::function<void(KeyCode)> onKeyPressed;
  std::function<void(KeyCode)> onKeyReleased;
};

/// Receives the mouse wheel. `onScroll` gets where the pointer is (design
/// points of the screen, y up) and how far the wheel turned (notches,
/// positive away from the player, fractions on smooth wheels); it returns true
/// when it used the turn, which then goes to no later listener.
class EventListenerMouse : public EventListener {
public:
  /// Autoreleased.
  static EventListenerMouse* create();

  std::function<bool(Vec2 location, float notches)> onScroll;
};

}  // namespace engine
