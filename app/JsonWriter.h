#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Builds one line of JSON (no spaces, no newline): the driver's `state`
/// output and anything else printed for tests.
///
///   JsonWriter json;
///   json.beginObject();
///   json.field("scene", "game");
///   json.key("rings").beginArray().value(3).value(4).endArray();
///   json.endObject();
///   json.str() == R"({"scene":"game","rings":[3,4]})"
///
/// Floats print in their shortest form that reads back the same ("0.5",
/// "1.0166667"); non-finite ones print as null. Strings are escaped.
/// Misuse (a value without a key inside an object, unbalanced ends) asserts.
class JsonWriter {
public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  /// The key of the next value inside an object.
  JsonWriter& key(std::string_view name);

  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& value(bool flag);
  JsonWriter& value(int number);
  JsonWriter& value(long long number);
  JsonWriter& value(float number);
  JsonWriter& value(double number);
  JsonWriter& null();

  /// `key(name)` then `value(v)`.
  template <class T>
  JsonWriter& field(std::string_view name, const T& v) {
    key(name);
    return value(v);
  }

  /// The text so far; complete once every object and array is closed.
  [[nodiscard]] const std::string& str() const { return text_; }
  [[nodiscard]] bool isComplete() const { return scopes_.empty() && !text_.empty(); }

private:
  struct Scope {
    bool isObject;
    bool empty = true;
    bool keyPending = false;  // objects: a key waits for its value
  };

  /// Writes the separator before a value and checks it may stand here.
  void beforeValue();
  void raw(std::string_view text);
  void writeString(std::string_view text);

  std::string text_;
  std::vector<Scope> scopes_;  // innermost last
};

}  // namespace app
