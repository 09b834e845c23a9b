#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

/// A full-screen group node, the usual child of a scene.
///
/// Anchor (0, 0), ignores the anchor for positioning (both settable);
/// content size = the director's visible size when it is created.
class Layer : public Node {
public:
  /// Autoreleased.
  static Layer* create();

protected:
  Layer() = default;
  bool init() override;
  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);
};

/// A layer filled with one colour: its content rectangle in its colour and
/// opacity (multiplied by cascading ancestors like any node's).
///
/// The fill is drawn as two untextured triangles (LayerColorDraw.cpp, with
/// the drawing nodes).
class LayerColor : public Layer {
public:
  /// The visible size, filled with `color` (alpha = opacity). Autoreleased.
  static LayerColor* create(Color4B color);
  /// `width` x `height` points, filled with `color`. Autoreleased.
  static LayerColor* create(Color4B color, float width, float height);

  /// The fill colour with alpha = opacity.
  [[nodiscard]] Color4B getFillColor() const { return {getColor(), getOpacity()}; }

  // --- hooks -----------------------------------------------------------------
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
  LayerColor(Color4B color, Size size);
  bool init() override;
  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);

private:
  Color4B initialColor_;  // applied by init
  Size initialSize_;      // applied by init
};

}  // namespace engine
