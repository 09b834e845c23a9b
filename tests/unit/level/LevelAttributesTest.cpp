/*
 * Pins down how text from a level file becomes numbers, and how attributes are looked up by name.
 * Two tables feed the readers well-formed, broken and oversized text; the last test reads values
 * through LevelAttributes. Bad text never counts as an error: it gives the number at its start, or
 * zero.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

#include "level/LevelAttributes.h"

namespace {

struct IntCase {
  const char* text;
  int expected;
};

// Reading stops at the first character that does not fit, so "0x1F" gives its leading 0, and
// values too large for an int end at its limits.
TEST(LevelAttributes, IntReadsTheLeadingInteger) {
  const IntCase cases[] = {
      {"12", 12},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-3", -3},
      {"+7", 7},
      {"  42", 42},
      {"1.9", 1},
      {"-", 0},
      {"--3", 0},
      {"0x1F", 0},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"99999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999999", INT_MIN},
  };
  for (const IntCase& c : cases) EXPECT_EQ(readLeadingInt(c.text), c.expected) << '"' << c.text << '"';
}

struct FloatCase {
  const char* text;
  float expected;
};

TEST(LevelAttributes, FloatReadsTheLeadingNumber) {
  const FloatCase cases[] = {
      {"1.5", 1.5f},
      {"1.5e2", 150.0f},
      {"1.5E-1", 0.15f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"-0.25", -0.25f},
      {"+2", 2.0f},
      {"3e", 3.0f},  // an exponent without digits is not part of the number
      {"3e+", 3.0f},
      {"2.5x7", 2.5f},
      {"abc", 0.0f},
      {"", 0.0f},
      {".", 0.0f},
      {"-.e5", 0.0f},
      {" 4.25", 4.25f},
      // Digits beyond the seventh after the point are ignored, not rounded.
      {"0.123456789", 0.1234567f},
      {"0.99999999", 0.9999999f},
      {"1.00000009", 1.0f},
      {"2.12345678e2", 212.345670f},
      // Beyond the range of float: finite.
      {"1e99", FLT_MAX},
      {"-1e99", -FLT_MAX},
      {"1e-99", 0.0f},
      {"0.0000001e-99999999999", 0.0f},
  };
  // Compared exactly, without tolerance. "2.12345678e2" loses its 8 before the exponent applies:
  // 2.1234567 times 100.
  for (const FloatCase& c : cases) EXPECT_EQ(readLeadingFloat(c.text), c.expected) << '"' << c.text << '"';
}

TEST(LevelAttributes, FirstOfARepeatedNameWinsAndAbsentReadsAsZero) {
  // Names and values alternate in one flat list, ended by the null pointer.
  const char* pairs[] = {"speed", "2.5", "width", "12px", "speed", "9", "name", "ab c", nullptr};
  const LevelAttributes attributes(pairs);
  EXPECT_EQ(attributes.getFloat("speed"), 2.5f);
  EXPECT_EQ(attributes.getInt("width"), 12);
  EXPECT_EQ(attributes.getString("name"), "ab c");
  EXPECT_EQ(attributes.getInt("missing"), 0);
  EXPECT_EQ(attributes.getFloat("missing"), 0.0f);
  EXPECT_EQ(attributes.getString("missing"), "");
  EXPECT_EQ(attributes.find("Speed"), nullptr);  // names are case-sensitive

  // A null list counts as one without attributes.
  const LevelAttributes none(nullptr);
  EXPECT_EQ(none.find("speed"), nullptr);
}

}  // namespace
