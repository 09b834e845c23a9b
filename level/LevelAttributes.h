#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The leading decimal integer of `text`: white space skipped as the C library
/// does, an optional sign, then digits up to the first other character. Text
/// without a leading number gives 0; values beyond the range of int saturate.
int readLeadingInt(std::string_view text);

/// The leading decimal number of `text`: white space skipped, optional sign,
/// digits with an optional fraction and an optional exponent. Digits beyond the
/// seventh after the decimal point are ignored. Text without a leading number
/// gives 0.0; a value beyond the range of float gives the largest float of its
/// sign, one too small for it gives 0, so the result is always finite.
float readLeadingFloat(std::string_view text);

/// True when all of `text` (white space around it allowed) is one number of
/// the kind: digits with an optional sign, and for a float an optional
/// fraction and exponent. Other text reads as its leading number or 0.
bool isWholeNumber(std::string_view text, bool fraction);

/// The attributes of one element as the level file reader reads them, by name:
/// when a name repeats, the first occurrence wins; an absent attribute reads as
/// 0, 0.0 or "".
class LevelAttributes {
public:
  /// `pairs` is the parser's null-terminated list name, value, name, value, ...,
  /// nullptr (or nullptr for none); it must outlive this view.
  explicit LevelAttributes(const char** attributePairs) : pairs(attributePairs) {}

  /// The value of the first attribute called `name`, or nullptr when absent.
  [[nodiscard]] const char* find(std::string_view name) const;
  [[nodiscard]] int getInt(std::string_view name) const;
  [[nodiscard]] float getFloat(std::string_view name) const;
  [[nodiscard]] std::string getString(std::string_view name) const;
  /// The attribute names in document order (repeats included).
  [[nodiscard]] std::vector<std::string_view> names() const;

private:
  const char** pairs;
};
