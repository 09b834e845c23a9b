/*
 * Checks nine easing curves, passed as plain function pointers, against tables of known values.
 * Each CurveCase pairs a curve with its expected results, and both parameterised tests run once
 * per case: one samples the curve at kPoints within a small tolerance, the other demands exact
 * ends. A position in expected belongs to the same position in kPoints, so changing the points
 * means recomputing every table.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/action/Easing.h"

namespace engine::ease {
namespace {

struct CurveCase {
  const char* name;
  float (*curve)(float);
  // The standard curve (exponential; back with overshoot 1.70158, in-out
  // 1.70158 x 1.525; bounce with 7.5625 and 2.75) at the points of kPoints.
  std::array<float, 7> expected;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << c.name;
}

// Both ends, the middle, and pairs mirrored around it: 0.1 with 0.9 and 0.25 with 0.75.
constexpr std::array<float, 7> kPoints = {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f};

class EasingTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EasingTest, FollowsTheStandardCurve) {
  const CurveCase& c = GetParam();
  for (std::size_t i = 0; i < kPoints.size(); ++i) {
    EXPECT_NEAR(c.curve(kPoints[i]), c.expected[i], 2e-6f) << c.name << " at t = " << kPoints[i];
  }
}

// The tolerance above is no substitute for this. The plain formula 2^(10(t - 1)) gives 2^-10,
// about 0.00098, at t = 0, so an exponential curve has to treat its ends apart to return exactly
// 0.
TEST_P(EasingTest, StartsAtExactlyZeroAndEndsAtExactlyOne) {
  const CurveCase& c = GetParam();
  EXPECT_EQ(c.curve(0.0f), 0.0f);
  EXPECT_EQ(c.curve(1.0f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EasingTest,
    ::testing::Values(
        CurveCase{"exponentialIn",
                  exponentialIn,
                  {0.0f, 0.001953125f, 0.00552427173f, 0.03125f, 0.176776695f, 0.5f, 1.0f}},
        CurveCase{"exponentialOut",
                  exponentialOut,
                  {0.0f, 0.5f, 0.823223305f, 0.96875f, 0.994475728f, 0.998046875f, 1.0f}},
        CurveCase{"exponentialInOut",
                  exponentialInOut,
                  {0.0f, 0.001953125f, 0.015625f, 0.5f, 0.984375f, 0.998046875f, 1.0f}},
        CurveCase{"backIn",
                  backIn,
                  {0.0f, -0.01431422f, -0.0641365625f, -0.0876975f, 0.182590312f, 0.59117202f, 1.0f}},
        CurveCase{"backOut",
                  backOut,
                  {0.0f, 0.40882798f, 0.817409688f, 1.0876975f, 1.06413656f, 1.01431422f, 1.0f}},
        CurveCase{"backInOut",
                  backInOut,
                  {0.0f, -0.037518552f, -0.0996818437f, 0.5f, 1.09968184f, 1.03751855f, 1.0f}},
        CurveCase{
            "bounceIn", bounceIn, {0.0f, 0.011875f, 0.02734375f, 0.234375f, 0.52734375f, 0.924375f, 1.0f}},
        CurveCase{
            "bounceOut", bounceOut, {0.0f, 0.075625f, 0.47265625f, 0.765625f, 0.97265625f, 0.988125f, 1.0f}},
        CurveCase{"bounceInOut", bounceInOut, {0.0f, 0.03f, 0.1171875f, 0.5f, 0.8828125f, 0.97f, 1.0f}}),
    [](const ::testing::TestParamInfo<CurveCase>& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace engine::ease
