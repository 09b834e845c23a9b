/*
 * Supplies the drawing and size calculations that need no particular device. Overlays and fills
 * become untextured quads sent through the virtual drawTriangles, and the viewport and scale are
 * computed on each call from the design size and the virtual getPixelSize.
 */
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

namespace {

// Rounds to the nearest value, and 255 leaves the other factor unchanged: 200 x 255 gives (51000 +
// 127) / 255 = 200.
std::uint8_t multiplyBytes(std::uint8_t x, std::uint8_t y) {
  return static_cast<std::uint8_t>((x * y + 127) / 255);
}

}  // namespace

void Renderer::drawScreenOverlay(Color3B color, std::uint8_t opacity) {
  const Size design = getDesignSize();
  const auto quad = makeQuad(Rect{Vec2{}, design}, TexRect{}, Color4B{color, opacity});
  drawTriangles(nullptr, quad, AffineTransform::identity());
}

void Renderer::fillRects(std::span<const Rect> worldRects, Color3B color) {
  std::vector<Vertex> vertices;
  vertices.reserve(worldRects.size() * 6);
  for (const Rect& rect : worldRects) {
    const auto quad = makeQuad(rect, TexRect{}, Color4B{color, 255});
    vertices.insert(vertices.end(), quad.begin(), quad.end());
  }
  drawTriangles(nullptr, vertices, AffineTransform::identity());
}

Size Renderer::getDesignSize() const {
  // Without a design size of its own, a 1920 x 1080 target gives 960 x 540. A target of no width
  // gets height 0, which avoids the division.
  if (designSize_.width > 0.0f && designSize_.height > 0.0f) return designSize_;
  const Size pixels = getPixelSize();
  if (pixels.width <= 0.0f) return Size{kDesignWidth, 0.0f};
  return Size{kDesignWidth, kDesignWidth * pixels.height / pixels.width};
}

Viewport Renderer::getViewport() const {
  return Viewport::fit(getDesignSize(), getPixelSize());
}

float Renderer::getPixelsPerPoint() const {
  return getViewport().getScale();
}

// Lower corners take v1 because v grows downwards while y grows upwards. Both triangles start at
// the lower-left corner and share the diagonal to the upper right.
std::array<Vertex, 6> makeQuad(const Rect& area, const TexRect& uv, Color4B color) {
  const Vertex lowerLeft{Vec2{area.minX(), area.minY()}, color, Vec2{uv.u0, uv.v1}};
  const Vertex lowerRight{Vec2{area.maxX(), area.minY()}, color, Vec2{uv.u1, uv.v1}};
  const Vertex upperRight{Vec2{area.maxX(), area.maxY()}, color, Vec2{uv.u1, uv.v0}};
  const Vertex upperLeft{Vec2{area.minX(), area.maxY()}, color, Vec2{uv.u0, uv.v0}};
  return {lowerLeft, lowerRight, upperRight, lowerLeft, upperRight, upperLeft};
}

Color4B modulate(Color4B base, Color3B color, std::uint8_t opacity) {
  return {multiplyBytes(base.r, color.r), multiplyBytes(base.g, color.g), multiplyBytes(base.b, color.b),
          multiplyBytes(base.a, opacity)};
}

}  // namespace engine
