/*
 * Each public curve passes its formula to `pinned`, which settles the ends and leaves only the
 * inside of (0, 1) to the formula. The in, out and in-out variants of a family are mirrored or
 * half-scaled forms of one shape.
 */
#include "engine/action/Easing.h"

#include <cmath>

namespace engine::ease {
namespace {

/// A curve evaluated by its formula inside (0, 1), and exactly 0 and 1 at the
/// ends, whatever the float rounding of the formula there.
float pinned(float t, float (*formula)(float)) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return formula(t);
}

// At t = 0 this gives 2^-10, about 0.001 rather than 0, so the curve relies on `pinned` for its
// exact start.
float exponentialInFormula(float t) {
  return std::exp2(10.0f * t - 10.0f);
}

float exponentialOutFormula(float t) {
  return 1.0f - std::exp2(-10.0f * t);
}

float exponentialInOutFormula(float t) {
  return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(10.0f - 20.0f * t)) * 0.5f;
}

constexpr float kBackC1 = kBackOvershoot;
// One more than `kBackC1`, so that `backInFormula` ends at kBackC3 - kBackC1 = 1. Halfway it is at
// about -0.088, below the start.
constexpr float kBackC3 = kBackC1 + 1.0f;
constexpr float kBackC2 = kBackOvershoot * 1.525f;  // the in-out overshoot

float backInFormula(float t) {
  return kBackC3 * t * t * t - kBackC1 * t * t;
}

float backOutFormula(float t) {
  const float u = t - 1.0f;
  return 1.0f + kBackC3 * u * u * u + kBackC1 * u * u;
}

float backInOutFormula(float t) {
  if (t < 0.5f) {
    const float u = 2.0f * t;
    return u * u * ((kBackC2 + 1.0f) * u - kBackC2) * 0.5f;
  }
  const float u = 2.0f * t - 2.0f;
  return (u * u * ((kBackC2 + 1.0f) * u + kBackC2) + 2.0f) * 0.5f;
}

// Four parabolas with one curvature, each meeting the next at 1. As n1 is d1 squared, the first
// reaches 1 at t = 1 / d1; the later ones dip to 0.75, 0.9375 and 0.984375 at their middles.
float bounceOutFormula(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1.0f / d1) return n1 * t * t;
  if (t < 2.0f / d1) {
    const float u = t - 1.5f / d1;
    return n1 * u * u + 0.75f;
  }
  if (t < 2.5f / d1) {
    const float u = t - 2.25f / d1;
    return n1 * u * u + 0.9375f;
  }
  const float u = t - 2.625f / d1;
  return n1 * u * u + 0.984375f;
}

float bounceInFormula(float t) {
  return 1.0f - bounceOutFormula(1.0f - t);
}

// Each half runs a full bounce at double speed and half height; the halves meet at 0.5.
float bounceInOutFormula(float t) {
  return t < 0.5f ? (1.0f - bounceOutFormula(1.0f - 2.0f * t)) * 0.5f
                  : (1.0f + bounceOutFormula(2.0f * t - 1.0f)) * 0.5f;
}

}  // namespace

float exponentialIn(float t) {
  return pinned(t, exponentialInFormula);
}
float exponentialOut(float t) {
  return pinned(t, exponentialOutFormula);
}
float exponentialInOut(float t) {
  return pinned(t, exponentialInOutFormula);
}
float backIn(float t) {
  return pinned(t, backInFormula);
}
float backOut(float t) {
  return pinned(t, backOutFormula);
}
float backInOut(float t) {
  return pinned(t, backInOutFormula);
}
float bounceIn(float t) {
  return pinned(t, bounceInFormula);
}
float bounceOut(float t) {
  return pinned(t, bounceOutFormula);
}
float bounceInOut(float t) {
  return pinned(t, bounceInOutFormula);
}

}  // namespace engine::ease
