#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

/// A textured quad: one sprite frame, tinted by the sprite's colour and
/// opacity. The content size is the frame's untrimmed size; anchor (0.5, 0.5).
class Sprite : public Node {
public:
  /// A sprite of the frame `name` of the sprite-frame cache. nullptr, with one
  /// "render:" message, when there is no such frame. Autoreleased.
  static Sprite* createWithSpriteFrameName(const std::string& name);
  /// A sprite of `frame` (retained; must not be null). Autoreleased.
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  /// A sprite of the whole of `texture` (must not be null). Autoreleased.
  static Sprite* createWithTexture(Texture* texture);

  /// Shows the frame `name` of the cache and takes its size as the content
  /// size. An unknown name keeps the current frame (one "render:" message).
  void setSpriteFrame(const std::string& name);
  /// Shows `frame` (must not be null) and takes its size as the content size.
  void setSpriteFrame(SpriteFrame* frame);
  [[nodiscard]] SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  [[nodiscard]] Texture* getTexture() const;

  // --- hooks -----------------------------------------------------------------
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
  /// A sprite without a frame: subclasses pick one in `init`.
  Sprite() = default;
  explicit Sprite(SpriteFrame* frame);
  /// Fails when no frame is set.
  bool init() override;
  /// Sets the frame `name` of the cache; false, with one "render:" message,
  /// when there is none. For the `init` of subclasses.
  [[nodiscard]] bool initWithSpriteFrameName(const std::string& name);

  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);

private:
  RefPtr<SpriteFrame> frame_;
};

}  // namespace engine
