#include "engine/scene/NineSliceSprite.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

namespace {

/// Where one axis is cut: four positions in design points along the content
/// and the four matching texel positions in the frame.
struct Cuts {
  std::array<float, 4> points;
  std::array<float, 4> texels;
};

/// Cuts an axis of `content` points showing frame texels [start, start +
/// length) whose caps are `lowCap` and `highCap` texels long.
Cuts cutAxis(float content, float start, float length, float lowCap, float highCap) {
  lowCap = std::clamp(lowCap, 0.0f, length);
  highCap = std::clamp(highCap, 0.0f, length - lowCap);
  const float caps = lowCap + highCap;
  const float shrink = caps > content && caps > 0.0f ? content / caps : 1.0f;
  return Cuts{{0.0f, lowCap * shrink, content - highCap * shrink, content},
              {start, start + lowCap, start + length - highCap, start + length}};
}

}  // namespace

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
  if (frame == nullptr) {
    std::fprintf(stderr, "render: no sprite frame '%s'\n", name.c_str());
    return nullptr;
  }
  return createWithSpriteFrame(frame);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame) {
  assert(frame != nullptr);
  return createAutoreleased<NineSliceSprite>(frame);
}

NineSliceSprite::NineSliceSprite(SpriteFrame* frame) : frame_(frame) {}

bool NineSliceSprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2{0.5f, 0.5f});
  setContentSize(frame_->getOriginalSize());
  return true;
}

void NineSliceSprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  const Rect frame = frame_->getRect();
  const Rect insets = frame_->getCapInsets();
  const Size content = getContentSize();
  const Cuts columns =
      cutAxis(content.width, frame.minX(), frame.size.width, insets.minX(), frame.size.width - insets.maxX());
  // Rows are cut in texel order, top cap first; the points are flipped below.
  const Cuts rows = cutAxis(content.height, frame.minY(), frame.size.height, insets.minY(),
                            frame.size.height - insets.maxY());
  const float texWidth = static_cast<float>(frame_->getTexture()->getPixelsWide());
  const float texHeight = static_cast<float>(frame_->getTexture()->getPixelsHigh());
  const Color4B color = modulate(Color4B{}, getDisplayedColor(), getDisplayedOpacity());

  std::vector<Vertex> vertices;
  vertices.reserve(9 * 6);
  for (std::size_t row = 0; row < 3; ++row) {
    // Row 0 is the bottom row on screen and the last rows of texels.
    const float y0 = content.height - rows.points[3 - row];
    const float y1 = content.height - rows.points[2 - row];
    for (std::size_t column = 0; column < 3; ++column) {
      const float x0 = columns.points[column];
      const float x1 = columns.points[column + 1];
      if (x1 <= x0 || y1 <= y0) continue;
      const TexRect uv{columns.texels[column] / texWidth, rows.texels[2 - row] / texHeight,
                       columns.texels[column + 1] / texWidth, rows.texels[3 - row] / texHeight};
      const auto quad = makeQuad(Rect{x0, y0, x1 - x0, y1 - y0}, uv, color);
      vertices.insert(vertices.end(), quad.begin(), quad.end());
    }
  }
  renderer.drawTriangles(frame_->getTexture(), vertices, nodeToWorld);
}

}  // namespace engine
