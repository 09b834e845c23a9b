/*
 * Draws a colour layer as its content rectangle, tinted by the displayed colour and opacity, with
 * no texture bound.
 */
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  const Color4B color = modulate(Color4B{}, getDisplayedColor(), getDisplayedOpacity());
  const auto quad = makeQuad(Rect{Vec2{}, getContentSize()}, TexRect{}, color);
  renderer.drawTriangles(nullptr, quad, nodeToWorld);
}

}  // namespace engine
