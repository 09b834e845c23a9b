#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The engine's shared random engine (32-bit Mersenne twister), and the seed
/// of the C library's rand(); one seed sets both for reproducible runs.
class Random {
public:
  static std::mt19937& engine();
  /// A uniform float in [low, high) from the shared engine.
  static float uniformFloat(float low, float high);
  /// Seeds the shared engine and srand().
  static void seed(std::uint32_t seed);
};

}  // namespace engine
