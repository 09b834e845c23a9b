/*
 * Looks up element attributes in the parser's name and value list and turns their text into
 * numbers. The number readers are a chain of small takers: each cuts its part off the front of the
 * view it is given, so what remains is where the next part starts. Text that holds no number reads
 * as 0 and text out of range is clamped, so callers get a usable value either way. isWholeNumber
 * runs the same takers and then looks at whether anything is left over.
 */
#include "level/LevelAttributes.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>

namespace {

/// Digits of the fraction that count; the rest are ignored.
constexpr std::size_t kFractionDigits = 7;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

/// The white space the C library's number conversions skip.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipSpace(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && isSpace(text[start])) ++start;
  return text.substr(start);
}

/// Removes a leading sign; true when it was '-'.
bool takeSign(std::string_view& text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  const bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

std::string_view takeDigits(std::string_view& text) {
  std::size_t count = 0;
  while (count < text.size() && isDigit(text[count])) ++count;
  const std::string_view digits = text.substr(0, count);
  text.remove_prefix(count);
  return digits;
}

/// The exponent after 'e' or 'E', saturated to a few digits' worth; 0 and
/// nothing taken when the text has no complete exponent there.
long takeExponent(std::string_view& text) {
  if (text.empty() || (text.front() != 'e' && text.front() != 'E')) return 0;
  std::string_view rest = text.substr(1);
  const bool negative = takeSign(rest);
  const std::string_view digits = takeDigits(rest);
  // An 'e' without digits stays in the text: "2em" reads as 2 and keeps "em", which makes
  // isWholeNumber return false.
  if (digits.empty()) return 0;
  long exponent = 0;
  // The cap is applied at each digit, so a very long exponent cannot overflow the long.
  for (const char digit : digits) exponent = std::min(exponent * 10 + (digit - '0'), 100000L);
  text = rest;
  return negative ? -exponent : exponent;
}

std::string_view withoutLeadingZeros(std::string_view digits) {
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

}  // namespace

int readLeadingInt(std::string_view text) {
  text = skipSpace(text);
  const bool negative = takeSign(text);
  const std::string_view digits = takeDigits(text);
  long long value = 0;
  for (const char digit : digits) {
    value = value * 10 + (digit - '0');
    // Leaves the loop before a long text can overflow the long long. The bound is one above
    // INT_MAX because -2147483648 is still a valid int.
    if (value > static_cast<long long>(INT_MAX) + 1) break;  // saturates below
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float readLeadingFloat(std::string_view text) {
  text = skipSpace(text);
  const bool negative = takeSign(text);
  // Points past the sign, since std::from_chars accepts no '+'; the sign is put back at the end.
  const char* numberStart = text.data();
  const std::string_view whole = takeDigits(text);
  std::string_view fraction;
  if (!text.empty() && text.front() == '.') {
    std::string_view afterPoint = text.substr(1);
    fraction = takeDigits(afterPoint);
    // The point is part of the number only with a digit on at least one side: "5." and ".5" count,
    // "." does not.
    if (!whole.empty() || !fraction.empty()) text = afterPoint;
  }
  if (whole.empty() && fraction.empty()) return 0.0f;
  const long exponent = takeExponent(text);

  float value = 0.0f;
  std::from_chars_result result{};
  if (fraction.size() <= kFractionDigits) {
    result = std::from_chars(numberStart, text.data(), value);
  } else {
    // Without the ignored digits.
    std::string number(numberStart, fraction.data() + kFractionDigits);
    // The cut above also drops the exponent, so it is added again: "0.123456789e2" becomes
    // "0.1234567e2".
    number += 'e';
    number += std::to_string(exponent);
    result = std::from_chars(number.data(), number.data() + number.size(), value);
  }
  // from_chars reports too large and too small with the same error, so the magnitude decides:
  // "1e50" has 1 + 50 = 51 and gives FLT_MAX, "1e-50" has 1 - 50 = -49 and gives 0.
  if (result.ec == std::errc::result_out_of_range) {
    // Decimal magnitude: digits before the point (leading zeros aside) plus the exponent.
    const long magnitude = static_cast<long>(withoutLeadingZeros(whole).size()) + exponent;
    value = magnitude > 0 ? FLT_MAX : 0.0f;
  }
  return negative ? -value : value;
}

const char* LevelAttributes::find(std::string_view name) const {
  if (pairs == nullptr) return nullptr;
  for (const char** pair = pairs; pair[0] != nullptr; pair += 2) {
    // The terminator test rejects a longer name that only begins with `name`, such as "speedup"
    // when "speed" is sought.
    if (std::strncmp(pair[0], name.data(), name.size()) == 0 && pair[0][name.size()] == '\0') return pair[1];
  }
  return nullptr;
}

int LevelAttributes::getInt(std::string_view name) const {
  const char* value = find(name);
  return value == nullptr ? 0 : readLeadingInt(value);
}

float LevelAttributes::getFloat(std::string_view name) const {
  const char* value = find(name);
  return value == nullptr ? 0.0f : readLeadingFloat(value);
}

std::string LevelAttributes::getString(std::string_view name) const {
  const char* value = find(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::vector<std::string_view> LevelAttributes::names() const {
  std::vector<std::string_view> found;
  // The views point into the parser's strings, so they live no longer than the attribute list
  // itself.
  for (const char** pair = pairs; pair != nullptr && *pair != nullptr; pair += 2) found.emplace_back(*pair);
  return found;
}

bool isWholeNumber(std::string_view text, bool fraction) {
  text = skipSpace(text);
  takeSign(text);
  std::size_t digits = takeDigits(text).size();
  if (fraction && !text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    digits += takeDigits(text).size();
  }
  if (digits == 0) return false;
  if (fraction) takeExponent(text);
  return skipSpace(text).empty();
}
