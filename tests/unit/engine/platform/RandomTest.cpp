/*
 * Checks that seeding makes the random source repeatable, that its engine matches `std::mt19937`
 * and that floats stay within their bounds. The random state is global, so the tests call
 * `Random::seed` before they draw, and what they then read depends on the order of the draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/platform/Random.h"

namespace engine {
namespace {

struct Draws {
  std::vector<int> rands;
  std::vector<std::mt19937::result_type> engine;
  std::vector<float> floats;
};

Draws drawAfterSeed(std::uint32_t seed) {
  Random::seed(seed);
  Draws draws;
  for (int i = 0; i < 16; ++i) {
    draws.rands.push_back(std::rand());
    draws.engine.push_back(Random::engine()());
    draws.floats.push_back(Random::uniformFloat(-3.0f, 5.0f));
  }
  return draws;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequences) {
  const Draws first = drawAfterSeed(1234);
  const Draws again = drawAfterSeed(1234);
  const Draws other = drawAfterSeed(1235);
  EXPECT_EQ(first.rands, again.rands);
  EXPECT_EQ(first.engine, again.engine);
  EXPECT_EQ(first.floats, again.floats);
  EXPECT_NE(first.rands, other.rands);
  EXPECT_NE(first.engine, other.engine);
}

TEST(RandomTest, TheEngineIsTheStandardMersenneTwister) {
  Random::seed(5489);
  std::mt19937 reference(5489);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(Random::engine()(), reference());
  }
}

TEST(RandomTest, UniformFloatStaysInItsRangeAndFillsIt) {
  struct Range {
    float low;
    float high;
  };
  Random::seed(7);
  for (const Range range :
       {Range{0.0f, 1.0f}, Range{-10.0f, -9.99f}, Range{-1.0f, 1.0f}, Range{1000.0f, 1001.0f}}) {
    // Starting at the opposite bounds lets the first draw replace both, since low <= value < high.
    float lowest = range.high;
    float highest = range.low;
    for (int i = 0; i < 20000; ++i) {
      const float value = Random::uniformFloat(range.low, range.high);
      ASSERT_GE(value, range.low);
      ASSERT_LT(value, range.high);
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
    const float width = range.high - range.low;
    // 20000 draws must reach the outer hundredth at both ends: for 0..1, below 0.01 and above
    // 0.99.
    EXPECT_LT(lowest, range.low + width * 0.01f);
    EXPECT_GT(highest, range.high - width * 0.01f);
  }
  // With equal bounds no value can be below the upper one, so this case stands outside the loop.
  EXPECT_EQ(Random::uniformFloat(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace engine
