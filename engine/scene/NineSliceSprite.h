#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

/// A sprite frame cut in three by three by its cap insets: a set content size
/// stretches the middle row and column and keeps the corners at their size.
/// When the content is smaller than the two caps together the caps shrink in
/// proportion. Tinted by the node's colour and opacity; anchor (0.5, 0.5);
/// content size at first the frame's untrimmed size.
class NineSliceSprite : public Node {
public:
  /// The frame `name` of the sprite-frame cache with the cap insets listed for
  /// it (the centre third when none are). nullptr, with one "render:" message,
  /// when there is no such frame. Autoreleased.
  static NineSliceSprite* createWithSpriteFrameName(const std::string& name);
  /// `frame` (retained; must not be null). Autoreleased.
  static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame);

  [[nodiscard]] SpriteFrame* getSpriteFrame() const { return frame_.get(); }

  // --- hooks -----------------------------------------------------------------
  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
  explicit NineSliceSprite(SpriteFrame* frame);
  bool init() override;

  template <class T, class... Args>
  friend T* createAutoreleased(Args&&... args);

private:
  RefPtr<SpriteFrame> frame_;
};

}  // namespace engine
