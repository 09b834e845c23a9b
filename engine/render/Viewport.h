#pragma once

#include <limits>
#include <optional>

#include "engine/base/Geometry.h"

namespace engine {

/// The height-per-width ratios a visible area may take: a screen of another
/// aspect gets the nearest ratio of the range and bars beside or above it.
struct AspectRange {
  float minHeightPerWidth = 0.0f;
  float maxHeightPerWidth = std::numeric_limits<float>::infinity();
  bool operator==(const AspectRange&) const = default;
};

/// The fixed-width policy's visible size for a screen of `frame` pixels:
/// `designWidth` points wide, as high as the screen's aspect gives, that
/// aspect clamped into `range`. `designWidth` x `designWidth` when the frame
/// has no width.
[[nodiscard]] Size fixedWidthVisibleSize(float designWidth, Size frame, AspectRange range);

/// Where a visible area of design points shows on a target of pixels: the
/// largest rectangle of the area's aspect, in whole pixels, centred in the
/// target. One scale maps both axes; design y goes up, pixel rows go down;
/// the design origin (lower-left) is the viewport's lower-left pixel corner.
class Viewport {
public:
  /// The viewport of `design` points on `target` pixels; empty (scale 0) when
  /// either has no area.
  [[nodiscard]] static Viewport fit(Size design, Size target);

  /// The rectangle in pixels: left, top (rows from the target's top), size.
  [[nodiscard]] int getX() const { return x_; }
  [[nodiscard]] int getY() const { return y_; }
  [[nodiscard]] int getWidth() const { return width_; }
  [[nodiscard]] int getHeight() const { return height_; }
  /// Pixels per design point.
  [[nodiscard]] float getScale() const { return scale_; }
  [[nodiscard]] Size getDesignSize() const { return design_; }

  /// A design point (y up) as a target pixel position (y down).
  [[nodiscard]] Vec2 toPixels(Vec2 designPoint) const;
  /// A target pixel position (y down) as a design point (y up); also outside
  /// the viewport, where it lies outside the design area.
  [[nodiscard]] Vec2 toDesign(Vec2 pixel) const;
  /// True when `pixel` lies on the viewport (not on a bar beside it).
  [[nodiscard]] bool contains(Vec2 pixel) const;
  /// The design point at `pixel` where a touch may start: nullopt on a bar.
  [[nodiscard]] std::optional<Vec2> touchPointAt(Vec2 pixel) const;

private:
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  float scale_ = 0.0f;  // pixels per point
  Size design_;         // points
};

}  // namespace engine
