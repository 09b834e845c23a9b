/*
 * Computes clockwise rotations and inverts affine maps.
 */
#include "engine/base/AffineTransform.h"

#include <cmath>

namespace engine {

AffineTransform AffineTransform::rotationClockwise(float degrees) {
  const double radians = static_cast<double>(degrees) * kRadiansPerDegree<double>;
  const auto cosine = static_cast<float>(std::cos(radians));
  // For 90 degrees cosine is about 0 and sine 1, so (1, 0) maps to (0, -1).
  const auto sine = static_cast<float>(std::sin(radians));
  // Clockwise on a y-up screen is a negative mathematical angle.
  return {cosine, -sine, sine, cosine, 0.0f, 0.0f};
}

AffineTransform AffineTransform::inverted() const {
  const float determinant = a * d - b * c;
  if (determinant == 0.0f) return identity();
  const float inv = 1.0f / determinant;
  // The last two terms undo the translation: scale 2 with tx 6 gives -12 / 4 = -3.
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
