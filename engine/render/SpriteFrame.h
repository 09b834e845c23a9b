#pragma once

#include <optional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

/// A named piece of a sprite sheet: where the image sits in its texture and
/// how big it was before the packer trimmed it.
///
/// Rectangles in a texture are in pixels with the origin at the texture's
/// top-left corner and y down, as sheets list them.
class SpriteFrame : public Ref {
public:
  /// A frame of `rect` in `texture` (retained). `offset` moves the trimmed
  /// image's centre from the centre of the untrimmed `sourceSize` (pixels, y
  /// up). `capInsets` is the stretchable centre for nine-slice drawing, in
  /// pixels relative to `rect`. Autoreleased.
  static SpriteFrame* create(Texture* texture, const Rect& rect, Vec2 offset, Size sourceSize,
                             std::optional<Rect> capInsets = std::nullopt);
  /// The whole of `texture`. Autoreleased.
  static SpriteFrame* createWithTexture(Texture* texture);

  [[nodiscard]] Texture* getTexture() const { return texture_.get(); }
  [[nodiscard]] const Rect& getRect() const { return rect_; }
  [[nodiscard]] Vec2 getOffset() const { return offset_; }
  /// The untrimmed size: a sprite's content size in design points.
  [[nodiscard]] Size getOriginalSize() const { return sourceSize_; }
  /// The cap insets as listed, or the centre third of the frame when none were.
  [[nodiscard]] Rect getCapInsets() const;
  /// `rect` in texture coordinates.
  [[nodiscard]] TexRect getTexRect() const;
  /// Where the trimmed image lies within the untrimmed box (design points,
  /// origin at the box's lower-left corner).
  [[nodiscard]] Rect getImageArea() const;

private:
  SpriteFrame(Texture* texture, const Rect& rect, Vec2 offset, Size sourceSize,
              std::optional<Rect> capInsets);

  RefPtr<Texture> texture_;
  Rect rect_;    // pixels in the texture, y down
  Vec2 offset_;  // pixels, y up
  Size sourceSize_;
  std::optional<Rect> capInsets_;  // pixels relative to rect_, y down
};

}  // namespace engine
