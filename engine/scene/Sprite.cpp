/*
 * Builds sprites from a cached frame, a given frame or a whole texture, and draws the current
 * frame as one tinted quad. The factories pass the frame to the constructor, while a subclass
 * picks it by name inside its own `init`; either way `frame_` must be set before `Sprite::init`
 * runs, because that takes the content size from it. Lookups by name go through `findFrame`, which
 * reports a missing name.
 */
#include "engine/scene/Sprite.h"

#include <cassert>
#include <cstdio>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

namespace {

SpriteFrame* findFrame(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
  if (frame == nullptr) std::fprintf(stderr, "render: no sprite frame '%s'\n", name.c_str());
  return frame;
}

}  // namespace

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = findFrame(name);
  return frame != nullptr ? createWithSpriteFrame(frame) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  assert(frame != nullptr);
  return createAutoreleased<Sprite>(frame);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  return createWithSpriteFrame(SpriteFrame::createWithTexture(texture));
}

Sprite::Sprite(SpriteFrame* frame) : frame_(frame) {}

bool Sprite::init() {
  if (!Node::init() || !frame_) return false;
  setAnchorPoint(Vec2{0.5f, 0.5f});
  setContentSize(frame_->getOriginalSize());
  return true;
}

// Only stores the frame. The content size follows in `Sprite::init`, so a subclass calls this
// first, as `Ball::init` does.
bool Sprite::initWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = findFrame(name);
  if (frame == nullptr) return false;
  frame_ = frame;
  return true;
}

void Sprite::setSpriteFrame(const std::string& name) {
  if (SpriteFrame* frame = findFrame(name)) setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  assert(frame != nullptr);
  frame_ = frame;
  setContentSize(frame->getOriginalSize());
}

Texture* Sprite::getTexture() const {
  return frame_ ? frame_->getTexture() : nullptr;
}

// The quad covers the frame's image area, which can be smaller than the content size, as that is
// the untrimmed size.
void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (!frame_) return;
  const Color4B color = modulate(Color4B{}, getDisplayedColor(), getDisplayedOpacity());
  const auto quad = makeQuad(frame_->getImageArea(), frame_->getTexRect(), color);
  renderer.drawTriangles(frame_->getTexture(), quad, nodeToWorld);
}

}  // namespace engine
