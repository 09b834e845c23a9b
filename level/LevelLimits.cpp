/*
 * Turns raw level numbers into bounded ones through pure functions without shared state. Values
 * that are not numbers are sorted out before clamping, because std::clamp would pass NaN on.
 */
#include "level/LevelLimits.h"

#include <algorithm>
#include <cmath>

namespace LevelLimits {

std::optional<Turn> ringTurn(float turns, float seconds) {
  if (!std::isfinite(turns) || !std::isfinite(seconds) || !(seconds > 0.0f)) return std::nullopt;
  // In double, so that nothing overflows: a period beyond the longest keeps
  // its rate of turning; at most one turn per kMinSeconds.
  const double period = std::clamp(static_cast<double>(seconds), static_cast<double>(kMinSeconds),
                                   static_cast<double>(kMaxTurnSeconds));
  // With turns 2 and seconds 0.01 the period becomes 0.05 and the rate 2 / 0.05 = 40, cut to 20,
  // so 360 degrees each 0.05 s. With turns 1 and seconds 172800 the period is 86400 and the step
  // 180 degrees, the same rate as asked.
  const double rate = static_cast<double>(turns) / std::max(static_cast<double>(seconds), period);
  const double most = 1.0 / static_cast<double>(kMinSeconds);
  const double degrees = std::clamp(rate, -most, most) * period * 360.0;
  return Turn{static_cast<float>(period), static_cast<float>(degrees)};
}

std::optional<float> period(float seconds) {
  if (!std::isfinite(seconds) || seconds == 0.0f) return std::nullopt;
  // The sign carries the direction, so only the size is raised: -0.01 becomes -0.05.
  return std::copysign(std::max(std::fabs(seconds), kMinSeconds), seconds);
}

float flightSeconds(float seconds) {
  if (!(seconds > 0.0f)) return kMinSeconds;  // also not a number
  return std::clamp(seconds, kMinSeconds, kMaxFlightSeconds);
}

float distance(double points) {
  if (std::isnan(points)) return 0.0f;
  return static_cast<float>(
      std::clamp(points, -static_cast<double>(kMaxDistance), static_cast<double>(kMaxDistance)));
}

float linePosition(float position) {
  if (std::isnan(position)) return 0.0f;
  return std::clamp(position, -kMaxLinePosition, kMaxLinePosition);
}

std::size_t capped(std::size_t count, std::size_t limit) {
  return std::min(count, limit);
}

}  // namespace LevelLimits
