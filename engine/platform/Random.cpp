#include "engine/platform/Random.h"

#include <cmath>
#include <cstdlib>

namespace engine {

std::mt19937& Random::engine() {
  static std::mt19937 shared;
  return shared;
}

float Random::uniformFloat(float low, float high) {
  // 24 random bits give every float step of [0, 1); std::uniform_real_distribution
  // differs between standard libraries and may return `high`.
  const float unit = static_cast<float>(engine()() >> 8) * 0x1p-24f;
  if (!(high > low)) {
    return low;
  }
  const float value = low + unit * (high - low);
  return value < high ? value : std::nextafter(high, low);
}

void Random::seed(std::uint32_t seed) {
  engine().seed(seed);
  std::srand(seed);
}

}  // namespace engine
