#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

/// A parent for many sprites of one texture, drawn together as one batch (one
/// draw call). Its children must be sprites of that texture (asserted when
/// drawn) without children of their own.
class SpriteBatchNode : public Node {
public:
  /// A batch for the texture of image file `textureFile` (through the texture
  /// cache). `capacity` is how many children to expect; the batch grows past
  /// it as needed. nullptr, with one "render:" message, when the texture
  /// cannot be loaded. Autoreleased.
  static SpriteBatchNode* create(const std::string& textureFile, unsigned capacity = 29);
  /// A batch for `texture` (retained; must not be null). Autoreleased.
  static SpriteBatchNode* createWithTexture(Texture* texture);

  [[nodiscard]] Texture* getTexture() const { return texture_.get(); }

  // --- hooks -----------------------------------------------------------------
  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
  explicit SpriteBatchNode(Texture* texture);

  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);

private:
  [[nodiscard]] bool childrenShareTheTexture() const;

  RefPtr<Texture> texture_;
};

}  // namespace engine
