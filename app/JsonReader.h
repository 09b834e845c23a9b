#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct JsonMember;

/// One value of a JSON document, with its children.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };

  /// The member `name` of an object; nullptr when there is none or this is
  /// not an object. With repeated names, the first.
  [[nodiscard]] const JsonValue* find(std::string_view name) const;

  Kind kind = Kind::Null;
  bool flag = false;                // Bool
  double number = 0.0;              // Number
  std::string text;                 // String (UTF-8)
  std::vector<JsonValue> items;     // Array, in order
  std::vector<JsonMember> members;  // Object, in order
};

/// One member of an object: its name and its value.
struct JsonMember {
  std::string name;
  JsonValue value;
};

/// Reads one JSON document (RFC 8259: one value, white space around it).
/// Returns nullopt for anything else, with `error` saying what and at which
/// byte ("at byte 12: a ',' or '}' expected"). Nesting deeper than
/// `kMaxDepth` is refused, so that no document exhausts the stack.
class JsonReader {
public:
  static constexpr int kMaxDepth = 64;

  [[nodiscard]] static std::optional<JsonValue> parse(std::string_view text, std::string& error);

private:
  explicit JsonReader(std::string_view text) : text_(text) {}

  bool value(JsonValue& out, int depth);
  bool object(JsonValue& out, int depth);
  bool array(JsonValue& out, int depth);
  bool string(std::string& out);
  bool number(JsonValue& out);
  bool literal(std::string_view word);
  /// Four hex digits of a \u escape.
  bool hex4(unsigned& code);
  void skipSpace();
  bool fail(const std::string& what);

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace app
