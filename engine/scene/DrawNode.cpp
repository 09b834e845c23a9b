/*
 * Collects triangles in one vertex list as shapes are added and submits the whole list without a
 * texture in a single call per draw. Colours are converted when a shape is added, while the node's
 * tint is applied at draw time to a separate copy, so later tints start from the original colours.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

DrawNode* DrawNode::create(float lineWidth) {
  return createAutoreleased<DrawNode>(lineWidth);
}

DrawNode::DrawNode(float lineWidth) : lineWidth_(lineWidth) {}

void DrawNode::drawTriangle(Vec2 p1, Vec2 p2, Vec2 p3, Color4F color) {
  const Color4B c = toColor4B(color);
  vertices_.push_back(Vertex{p1, c, Vec2{}});
  vertices_.push_back(Vertex{p2, c, Vec2{}});
  vertices_.push_back(Vertex{p3, c, Vec2{}});
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F color) {
  // The corners may come in any order: (10, 5) and (4, 9) give a rectangle at (4, 5) of size 6 x
  // 4.
  const Rect area{Vec2{std::min(origin.x, destination.x), std::min(origin.y, destination.y)},
                  Size{std::abs(destination.x - origin.x), std::abs(destination.y - origin.y)}};
  const auto quad = makeQuad(area, TexRect{}, toColor4B(color));
  vertices_.insert(vertices_.end(), quad.begin(), quad.end());
}

void DrawNode::clear() {
  vertices_.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  const Color3B color = getDisplayedColor();
  const std::uint8_t opacity = getDisplayedOpacity();
  // An untinted node submits its stored vertices directly and skips the copy.
  if (color == Color3B::white() && opacity == 255) {
    renderer.drawTriangles(nullptr, vertices_, nodeToWorld);
    return;
  }
  tinted_.resize(vertices_.size());
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    tinted_[i] = Vertex{vertices_[i].position, modulate(vertices_[i].color, color, opacity), Vec2{}};
  }
  renderer.drawTriangles(nullptr, tinted_, nodeToWorld);
}

}  // namespace engine
