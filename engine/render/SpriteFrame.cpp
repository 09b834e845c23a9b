/*
 * Holds one image's place in a texture and converts it into texture coordinates, cap insets and a
 * position in the untrimmed box. Both create functions return autoreleased frames, so a caller
 * that keeps one must retain it.
 */
#include "engine/render/SpriteFrame.h"

#include <cassert>

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, Vec2 offset, Size sourceSize,
                                 std::optional<Rect> capInsets) {
  assert(texture != nullptr);
  auto* frame = new SpriteFrame(texture, rect, offset, sourceSize, capInsets);
  frame->autorelease();
  return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
  assert(texture != nullptr);
  const Size size = texture->getContentSize();
  return create(texture, Rect{Vec2{}, size}, Vec2{}, size);
}

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, Vec2 offset, Size sourceSize,
                         std::optional<Rect> capInsets)
    : texture_(texture), rect_(rect), offset_(offset), sourceSize_(sourceSize), capInsets_(capInsets) {}

Rect SpriteFrame::getCapInsets() const {
  if (capInsets_) return *capInsets_;
  // A 90 x 60 frame gives a centre of 30 x 20 at (30, 20).
  const float w = rect_.size.width / 3.0f;
  const float h = rect_.size.height / 3.0f;
  return Rect{w, h, w, h};
}

TexRect SpriteFrame::getTexRect() const {
  const float w = static_cast<float>(texture_->getPixelsWide());
  const float h = static_cast<float>(texture_->getPixelsHigh());
  // In a texture 256 wide, x 64 to 96 becomes u 0.25 to 0.375. No flip is needed, as v also runs
  // down.
  return TexRect{rect_.minX() / w, rect_.minY() / h, rect_.maxX() / w, rect_.maxY() / h};
}

Rect SpriteFrame::getImageArea() const {
  // Centres the image, then shifts it: a 60 x 40 image in a 100 x 80 box with offset (5, -3)
  // starts at (25, 17).
  const Vec2 lowerLeft{(sourceSize_.width - rect_.size.width) * 0.5f + offset_.x,
                       (sourceSize_.height - rect_.size.height) * 0.5f + offset_.y};
  return Rect{lowerLeft, rect_.size};
}

}  // namespace engine
