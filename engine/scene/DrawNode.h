#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

/// Filled shapes in the node's own space, drawn in the order they were added
/// and tinted by the node's colour and opacity.
class DrawNode : public Node {
public:
  /// `lineWidth` in design points, for outlines. Autoreleased.
  static DrawNode* create(float lineWidth = 2.0f);

  void drawTriangle(Vec2 p1, Vec2 p2, Vec2 p3, Color4F color);
  /// The upright rectangle with corners `origin` and `destination`.
  void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
  /// Removes every shape.
  void clear();

  /// The width of outlines; filled shapes do not use it. Default 2.
  void setLineWidth(float lineWidth) { lineWidth_ = lineWidth; }
  [[nodiscard]] float getLineWidth() const { return lineWidth_; }
  /// The shapes as triangles, three vertices each.
  [[nodiscard]] const std::vector<Vertex>& getVertices() const { return vertices_; }

  // --- hooks -----------------------------------------------------------------
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
  explicit DrawNode(float lineWidth);

  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);

private:
  std::vector<Vertex> vertices_;  // untinted
  std::vector<Vertex> tinted_;    // vertices_ times colour and opacity, rebuilt per draw when tinted
  float lineWidth_;
};

}  // namespace engine
