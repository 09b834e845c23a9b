#pragma once

namespace engine::ease {

/// The standard easing curves: each maps progress t in [0, 1] to eased
/// progress, exactly 0 at t <= 0 and exactly 1 at t >= 1. Back curves
/// overshoot (below 0 or above 1 on the way); the others stay within [0, 1].

/// Back curves' overshoot.
inline constexpr float kBackOvershoot = 1.70158f;

[[nodiscard]] float exponentialIn(float t);
[[nodiscard]] float exponentialOut(float t);
[[nodiscard]] float exponentialInOut(float t);
[[nodiscard]] float backIn(float t);
[[nodiscard]] float backOut(float t);
[[nodiscard]] float backInOut(float t);
[[nodiscard]] float bounceIn(float t);
[[nodiscard]] float bounceOut(float t);
[[nodiscard]] float bounceInOut(float t);

}  // namespace engine::ease
