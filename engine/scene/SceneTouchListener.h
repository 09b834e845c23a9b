#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/EventListener.h"

namespace engine {

class Node;

/// The swallowing one-touch listener of a node that takes touches (menus,
/// scroll views): registered with the node's scene-graph priority between
/// `attach` (on entering the stage) and `detach` (on leaving it, or when the
/// holder dies). Handlers receive the touch location in design points of the
/// screen, y up.
class SceneTouchListener {
public:
  struct Handlers {
    std::function<bool(Vec2)> began;  // true claims the touch
    std::function<void(Vec2)> moved;
    std::function<void(Vec2)> ended;
    std::function<void(Vec2)> cancelled;
  };

  SceneTouchListener() = default;
  ~SceneTouchListener() { detach(); }
  SceneTouchListener(const SceneTouchListener&) = delete;
  SceneTouchListener& operator=(const SceneTouchListener&) = delete;

  /// Registers a new listener for `node` (replacing one still attached).
  void attach(Node* node, Handlers handlers);
  /// Unregisters the listener, if attached.
  void detach();
  [[nodiscard]] bool isAttached() const { return static_cast<bool>(listener_); }

private:
  RefPtr<EventListenerTouchOneByOne> listener_;  // also retained by the dispatcher while registered
};

}  // namespace engine
