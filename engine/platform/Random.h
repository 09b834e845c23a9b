#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The engine's shared random engine (32-bit Mersenne twister), and the seed
/// of the C library's rand(); one seed sets both for reproducible runs.
class Random {
public:
  /// The shared engine; until seeded it has std::mt19937's default seed.
  static std::mt19937& engine();
  /// A uniform float in [low, high) drawn from the shared engine (one draw);
  /// `low` when the range is empty. The same on every platform for a seed.
  static float uniformFloat(float low, float high);
  /// Seeds the shared engine and srand() with `seed`.
  static void seed(std::uint32_t seed);
};

}  // namespace engine
