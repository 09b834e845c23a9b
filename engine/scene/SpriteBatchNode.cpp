/*
 * Groups sprites of one texture under a parent so that their consecutive draws can go out as one
 * batch. Drawing itself is left to `Node::visit`; the node adds only the texture it holds and an
 * asserted check of its children before each draw.
 */
#include "engine/scene/SpriteBatchNode.h"

#include <cassert>

#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& textureFile, unsigned /*capacity*/) {
  Texture* texture = TextureCache::instance().addImage(textureFile);
  return texture != nullptr ? createWithTexture(texture) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture) {
  assert(texture != nullptr);
  return createAutoreleased<SpriteBatchNode>(texture);
}

SpriteBatchNode::SpriteBatchNode(Texture* texture) : texture_(texture) {}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  // The children draw one after the other with one texture, which the
  // renderer sends as a single batch.
  assert(childrenShareTheTexture() && "a sprite batch holds only childless sprites of its texture");
  Node::visit(renderer, parentToWorld);
}

// Textures are compared by address, so equal images in separate textures do not match. A batch
// without children passes.
bool SpriteBatchNode::childrenShareTheTexture() const {
  for (const Node* child : getChildren()) {
    const auto* sprite = dynamic_cast<const Sprite*>(child);
    if (sprite == nullptr || sprite->getTexture() != texture_.get() || sprite->getChildrenCount() != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
