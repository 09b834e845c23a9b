/*
 * Appends JSON to one string as the calls come in, with a stack of open objects and arrays that
 * decides where commas go and which call may come next. Values pass through `beforeValue`, which
 * settles the separator before any text is added; inside an object `key` has already written the
 * comma. Nothing written is changed later, so calls must come in document order.
 */
#include "app/JsonWriter.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

template <class T>
std::string shortest(T number) {
  // 64 characters hold any `long long` (at most 20) and the shortest form of any `double`, so the
  // result's error code needs no check.
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

JsonWriter& JsonWriter::beginObject() {
  // Must run before the push: the new object is itself a value of the enclosing scope, and its
  // comma or pending key belongs there.
  beforeValue();
  raw("{");
  scopes_.push_back({true});
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  assert(!scopes_.empty() && scopes_.back().isObject && !scopes_.back().keyPending);
  scopes_.pop_back();
  raw("}");
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beforeValue();
  raw("[");
  scopes_.push_back({false});
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  assert(!scopes_.empty() && !scopes_.back().isObject);
  scopes_.pop_back();
  raw("]");
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  assert(!scopes_.empty() && scopes_.back().isObject && !scopes_.back().keyPending);
  Scope& scope = scopes_.back();
  // For `{"a":1,"b":2}` the first key finds the scope empty and writes no comma; the second writes
  // one.
  if (!scope.empty) raw(",");
  scope.empty = false;
  scope.keyPending = true;
  writeString(name);
  raw(":");
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
  beforeValue();
  writeString(text);
  return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
  beforeValue();
  raw(flag ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::value(int number) {
  return value(static_cast<long long>(number));
}

JsonWriter& JsonWriter::value(long long number) {
  beforeValue();
  raw(shortest(number));
  return *this;
}

JsonWriter& JsonWriter::value(float number) {
  // Checked before `beforeValue`, because `null` calls it itself and a second call would write a
  // second comma or fail on the missing key.
  if (!std::isfinite(number)) return null();
  beforeValue();
  // Formatted as a `float`: widened to `double`, 0.1f would print as 0.10000000149011612.
  raw(shortest(number));
  return *this;
}

JsonWriter& JsonWriter::value(double number) {
  if (!std::isfinite(number)) return null();
  beforeValue();
  raw(shortest(number));
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  raw("null");
  return *this;
}

void JsonWriter::beforeValue() {
  if (scopes_.empty()) {
    assert(text_.empty() && "one top-level value per writer");
    return;
  }
  Scope& scope = scopes_.back();
  if (scope.isObject) {
    assert(scope.keyPending && "a value inside an object needs a key");
    // Uses up the key, so a second value without a new key asserts and `endObject` is allowed
    // again.
    scope.keyPending = false;
    return;
  }
  if (!scope.empty) raw(",");
  scope.empty = false;
}

void JsonWriter::raw(std::string_view text) {
  text_.append(text);
}

void JsonWriter::writeString(std::string_view text) {
  raw("\"");
  for (const char ch : text) {
    switch (ch) {
      case '"':
        raw("\\\"");
        break;
      case '\\':
        raw("\\\\");
        break;
      case '\n':
        raw("\\n");
        break;
      case '\r':
        raw("\\r");
        break;
      case '\t':
        raw("\\t");
        break;
      default:
        if (static_cast<unsigned char>(ch) < 0x20) {
          std::array<char, 8> escaped{};
          std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(ch));
          raw(escaped.data());
        } else {
          text_.push_back(ch);
        }
    }
  }
  raw("\"");
}

}  // namespace app
