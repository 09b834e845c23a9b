#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of a node tree that the director runs.
///
/// Anchor (0, 0), ignores the anchor for positioning, position (0, 0);
/// content size = the director's visible size when it is created.
class Scene : public Node {
public:
  /// Autoreleased.
  static Scene* create();

protected:
  Scene() = default;
  bool init() override;
  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);
};

}  // namespace engine
