/*
 * Turns JSON text into a tree of values by recursive descent: the first byte of a value picks the
 * method that reads it, and objects and arrays go back through the same dispatcher for their
 * children. All the methods share one cursor, `at_`, which never passes the end of the text. On
 * bad input a method records a message and returns false, and its callers hand that false straight
 * up to `parse`, which alone gives the message out. White space between tokens is skipped by the
 * containers and by `parse`, so a scalar is read with the cursor already on its first byte.
 */
#include "app/JsonReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Encodes one code point as one to four bytes, six bits in each byte after the first. U+00E9
// becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29. Surrogates must be joined or
// refused before this call, since nothing here checks for them.
void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

const JsonValue* JsonValue::find(std::string_view name) const {
  if (kind != Kind::Object) return nullptr;
  for (const auto& [key, member] : members) {
    if (key == name) return &member;
  }
  return nullptr;
}

std::optional<JsonValue> JsonReader::parse(std::string_view text, std::string& error) {
  JsonReader reader(text);
  JsonValue root;
  reader.skipSpace();
  // The root is read at depth 0, and each container passes its own depth plus one to its children.
  bool read = reader.value(root, 0);
  if (read) {
    reader.skipSpace();
    // Without this check `1 2` would pass as the number 1.
    if (reader.at_ != text.size()) read = reader.fail("the document goes on after its value");
  }
  if (!read) {
    error = reader.error_;
    return std::nullopt;
  }
  return root;
}

bool JsonReader::fail(const std::string& what) {
  // The message takes the cursor as it stands, so callers move `at_` to the byte to be named
  // before they call this. The false result lets them write `return fail(...)`.
  if (error_.empty()) error_ = "at byte " + std::to_string(at_) + ": " + what;
  return false;
}

void JsonReader::skipSpace() {
  while (at_ < text_.size() &&
         (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
    ++at_;
  }
}

bool JsonReader::value(JsonValue& out, int depth) {
  if (at_ >= text_.size()) return fail("a value expected");
  switch (text_[at_]) {
    case '{':
      // The outermost container arrives with depth 0, so 64 nested ones are read and the 65th,
      // which arrives with depth 64, is refused before any recursion.
      if (depth >= kMaxDepth) return fail("nested too deep");
      return object(out, depth + 1);
    case '[':
      if (depth >= kMaxDepth) return fail("nested too deep");
      return array(out, depth + 1);
    case '"':
      out.kind = JsonValue::Kind::String;
      return string(out.text);
    case 't':
      out.kind = JsonValue::Kind::Bool;
      out.flag = true;
      return literal("true");
    case 'f':
      out.kind = JsonValue::Kind::Bool;
      out.flag = false;
      return literal("false");
    case 'n':
      out.kind = JsonValue::Kind::Null;
      return literal("null");
    default:
      // Any other byte goes to `number`, which reports "a value expected" when it is neither a
      // digit nor a minus sign. A `]` after a trailing comma, as in `[1,]`, ends up here too.
      return number(out);
  }
}

bool JsonReader::object(JsonValue& out, int depth) {
  out.kind = JsonValue::Kind::Object;
  ++at_;  // '{'
  skipSpace();
  if (at_ < text_.size() && text_[at_] == '}') {
    ++at_;
    return true;
  }
  while (true) {
    skipSpace();
    // This also refuses a trailing comma: after the `,` of `{"a":1,}` the loop comes back here and
    // finds `}`.
    if (at_ >= text_.size() || text_[at_] != '"') return fail("a member name expected");
    std::string name;
    if (!string(name)) return false;
    skipSpace();
    if (at_ >= text_.size() || text_[at_] != ':') return fail("a ':' expected");
    ++at_;
    skipSpace();
    JsonValue member;
    if (!value(member, depth)) return false;
    // Repeated names are all kept, in document order; `find` then returns the first.
    out.members.push_back(JsonMember{std::move(name), std::move(member)});
    skipSpace();
    if (at_ < text_.size() && text_[at_] == ',') {
      ++at_;
      continue;
    }
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    return fail("a ',' or '}' expected");
  }
}

bool JsonReader::array(JsonValue& out, int depth) {
  out.kind = JsonValue::Kind::Array;
  ++at_;  // '['
  skipSpace();
  if (at_ < text_.size() && text_[at_] == ']') {
    ++at_;
    return true;
  }
  while (true) {
    skipSpace();
    JsonValue item;
    if (!value(item, depth)) return false;
    out.items.push_back(std::move(item));
    skipSpace();
    if (at_ < text_.size() && text_[at_] == ',') {
      ++at_;
      continue;
    }
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    return fail("a ',' or ']' expected");
  }
}

bool JsonReader::hex4(unsigned& code) {
  // `at_` is at most the text's size, so the subtraction cannot wrap around.
  if (text_.size() - at_ < 4) return fail("four hex digits expected");
  code = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = text_[at_++];
    code <<= 4;
    if (isDigit(c)) {
      code |= static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      code |= static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      code |= static_cast<unsigned>(c - 'A' + 10);
    } else {
      // Steps back onto the bad digit so that the message names its byte.
      --at_;
      return fail("a hex digit expected");
    }
  }
  return true;
}

// Appends to `out` the decoded text between the quotes. The cursor must be on the opening quote
// and ends just after the closing one.
bool JsonReader::string(std::string& out) {
  ++at_;  // '"'
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c == '"') {
      ++at_;
      return true;
    }
    // The cast matters where `char` is signed: the bytes of multi-byte UTF-8 characters would be
    // negative there and be taken for control characters.
    if (static_cast<unsigned char>(c) < 0x20) return fail("a control character in a string");
    if (c != '\\') {
      out += c;
      ++at_;
      continue;
    }
    ++at_;
    // A backslash as the last byte leaves the loop and is reported as a string that does not end.
    if (at_ >= text_.size()) break;
    const char escaped = text_[at_++];
    switch (escaped) {
      case '"':
      case '\\':
      case '/':
        out += escaped;
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        unsigned code = 0;
        if (!hex4(code)) return false;
        if (code >= 0xD800 && code < 0xDC00) {
          // A high surrogate: its low half must follow.
          unsigned low = 0;
          if (text_.substr(at_, 2) != "\\u") return fail("a low surrogate expected");
          at_ += 2;
          if (!hex4(low)) return false;
          if (low < 0xDC00 || low >= 0xE000) return fail("a low surrogate expected");
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xDC00 && code < 0xE000) {
          return fail("a low surrogate without its high half");
        }
        appendUtf8(out, code);
        break;
      }
      default:
        --at_;
        return fail("an unknown escape");
    }
  }
  return fail("the string does not end");
}

// Checks the JSON grammar by hand first, because `strtod` alone would also accept forms such as
// `inf` or hexadecimal.
bool JsonReader::number(JsonValue& out) {
  const std::size_t start = at_;
  if (at_ < text_.size() && text_[at_] == '-') ++at_;
  if (at_ >= text_.size() || !isDigit(text_[at_])) {
    at_ = start;
    return fail("a value expected");
  }
  // A leading zero stands alone: in `012` the number ends after the `0`, and the caller then meets
  // `12` where a separator or the end should be.
  if (text_[at_] == '0') {
    ++at_;
  } else {
    while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
  }
  if (at_ < text_.size() && text_[at_] == '.') {
    ++at_;
    if (at_ >= text_.size() || !isDigit(text_[at_])) return fail("a digit expected");
    while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
  }
  if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
    ++at_;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
    if (at_ >= text_.size() || !isDigit(text_[at_])) return fail("a digit expected");
    while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
  }
  // `strtod` needs a terminated string, which a view into the document is not.
  const std::string token(text_.substr(start, at_ - start));
  // `strtod` sets `errno` on a range error but does not clear it, so an old value would be
  // mistaken for a new one.
  errno = 0;
  const double parsed = std::strtod(token.c_str(), nullptr);
  // ERANGE is also set for numbers too close to zero. Those give a finite result and are accepted;
  // `1e999` gives infinity and is refused.
  if (errno == ERANGE && !std::isfinite(parsed)) {
    at_ = start;
    return fail("a number out of range");
  }
  out.kind = JsonValue::Kind::Number;
  out.number = parsed;
  return true;
}

bool JsonReader::literal(std::string_view word) {
  // `substr` cuts off at the end of the text, so a shortened word such as `tru` compares unequal
  // and nothing is read past the end.
  if (text_.substr(at_, word.size()) != word) return fail("a value expected");
  at_ += word.size();
  return true;
}

}  // namespace app
