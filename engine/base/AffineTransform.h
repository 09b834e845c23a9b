#pragma once

#include "engine/base/Geometry.h"

namespace engine {

/// A 2D affine map  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
///
/// Composition reads right to left: `(p * q).apply(v) == p.apply(q.apply(v))`.
struct AffineTransform {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  static constexpr AffineTransform identity() { return {}; }
  static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  /// A rotation by `degrees`, positive clockwise on a y-up screen.
  static AffineTransform rotationClockwise(float degrees);

  [[nodiscard]] constexpr Vec2 apply(Vec2 v) const {
    return {a * v.x + c * v.y + tx, b * v.x + d * v.y + ty};
  }
  /// Applies only the linear part (no translation): for directions.
  [[nodiscard]] constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  [[nodiscard]] constexpr AffineTransform operator*(const AffineTransform& q) const {
    return {a * q.a + c * q.b, b * q.a + d * q.b,        a * q.c + c * q.d,
            b * q.c + d * q.d, a * q.tx + c * q.ty + tx, b * q.tx + d * q.ty + ty};
  }
  /// The inverse map; a singular transform (scale 0) inverts to identity.
  [[nodiscard]] AffineTransform inverted() const;
  [[nodiscard]] constexpr bool operator==(const AffineTransform&) const = default;
};

}  // namespace engine
