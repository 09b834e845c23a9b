#pragma once

// The browser build's C++ library (Emscripten 3.1.6) has std::from_chars and
// std::to_chars for integers only. This header, included before every source
// of that build alone, adds the float and double forms the game uses, with
// the standard's results: from_chars reads the general format (no leading
// space or '+', no hex), errc::invalid_argument when nothing reads and
// errc::result_out_of_range beyond the type; to_chars writes the shortest
// text that reads back to the same value.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace yulox_web {

template <class T>
from_chars_result readFloat(const char* first, const char* last, T& value) {
  // The longest prefix in the general format: sign, digits, point, exponent, or inf/nan.
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* digits = p;
  while (p != last && ((*p >= '0' && *p <= '9') || *p == '.')) ++p;
  if (p != digits && p != last && (*p == 'e' || *p == 'E')) {
    const char* exponent = p + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    if (exponent != last && *exponent >= '0' && *exponent <= '9') {
      p = exponent;
      while (p != last && *p >= '0' && *p <= '9') ++p;
    }
  }
  if (p == digits) {
    while (p != last && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))) ++p;
  }
  const string text(first, p);
  if (text.empty() || text == "-") return {first, errc::invalid_argument};
  errno = 0;
  char* end = nullptr;
  const double read = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = static_cast<T>(read);
  return {stop, errc{}};
}

template <class T>
to_chars_result writeFloat(char* first, char* last, T value, int maxDigits) {
  char text[64];
  int length = 0;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    length = snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (static_cast<T>(strtod(text, nullptr)) == value) break;
  }
  // The plain form where it is no longer (960, not 9.6e+02), as the standard prefers.
  if (memchr(text, 'e', static_cast<size_t>(length)) != nullptr && value < T(1e16) && value > T(-1e16)) {
    char plain[64];
    for (int decimals = 0; decimals <= maxDigits; ++decimals) {
      const int plainLength = snprintf(plain, sizeof plain, "%.*f", decimals, static_cast<double>(value));
      if (plainLength > length) break;
      if (static_cast<T>(strtod(plain, nullptr)) == value) {
        memcpy(text, plain, static_cast<size_t>(plainLength));
        length = plainLength;
        break;
      }
    }
  }
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc{}};
}

}  // namespace yulox_web

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return yulox_web::readFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return yulox_web::readFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return yulox_web::writeFloat(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return yulox_web::writeFloat(first, last, value, 17);
}

}  // namespace std
