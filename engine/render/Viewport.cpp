/*
 * Works out how a design area maps onto a pixel target and converts points both ways. Fitting
 * picks one scale and a centred whole-pixel rectangle; the conversions and hit tests then only
 * read those values.
 */
#include "engine/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

Size fixedWidthVisibleSize(float designWidth, Size frame, AspectRange range) {
  if (frame.width <= 0.0f) return {designWidth, designWidth};
  // With a 320-point width and a range of 1 to 2, a 1000x3000 frame has aspect 3, clamped to 2,
  // giving 320x640.
  const float aspect =
      std::clamp(frame.height / frame.width, range.minHeightPerWidth, range.maxHeightPerWidth);
  return {designWidth, designWidth * aspect};
}

Viewport Viewport::fit(Size design, Size target) {
  Viewport viewport;
  viewport.design_ = design;
  if (design.width <= 0.0f || design.height <= 0.0f || target.width <= 0.0f || target.height <= 0.0f)
    return viewport;
  // The tighter axis decides: 100x200 points on 300x400 pixels gives min(3, 2) = 2, so a 200x400
  // rectangle at x 50, y 0.
  const float scale = std::min(target.width / design.width, target.height / design.height);
  const int targetWidth = static_cast<int>(std::lround(target.width));
  const int targetHeight = static_cast<int>(std::lround(target.height));
  viewport.width_ = std::min(targetWidth, static_cast<int>(std::lround(design.width * scale)));
  viewport.height_ = std::min(targetHeight, static_cast<int>(std::lround(design.height * scale)));
  viewport.x_ = (targetWidth - viewport.width_) / 2;
  viewport.y_ = (targetHeight - viewport.height_) / 2;
  viewport.scale_ = scale;
  return viewport;
}

// Design (0, 0) sits on the whole pixel corner (x, y + height), so that a
// design length that is a whole number of pixels from the origin (text
// snapped to pixels) lands on whole pixels.
Vec2 Viewport::toPixels(Vec2 designPoint) const {
  return {static_cast<float>(x_) + designPoint.x * scale_,
          static_cast<float>(y_ + height_) - designPoint.y * scale_};
}

Vec2 Viewport::toDesign(Vec2 pixel) const {
  // An empty viewport has scale 0, so this avoids a division by zero.
  if (scale_ <= 0.0f) return {};
  return {(pixel.x - static_cast<float>(x_)) / scale_, (static_cast<float>(y_ + height_) - pixel.y) / scale_};
}

bool Viewport::contains(Vec2 pixel) const {
  // Right and bottom edges are exclusive, so an empty viewport contains no pixel.
  return pixel.x >= static_cast<float>(x_) && pixel.x < static_cast<float>(x_ + width_) &&
         pixel.y >= static_cast<float>(y_) && pixel.y < static_cast<float>(y_ + height_);
}

std::optional<Vec2> Viewport::touchPointAt(Vec2 pixel) const {
  if (!contains(pixel)) return std::nullopt;
  return toDesign(pixel);
}

}  // namespace engine
