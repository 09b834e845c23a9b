/*
 * Parses text by recursive descent into a tree of Json nodes that own their contents. Reader holds
 * one cursor, at_, which value(), string() and peek() share and only move forward. A failure at
 * any depth comes back as an empty optional through every level and leaves the cursor where
 * parsing stopped. Text after the first complete value is not examined.
 */
#pragma once
// A small reader of the headless driver's JSON (one `state` line: no blanks
// between tokens), for the end-to-end tools that look at what a run showed.

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  double number = 0.0;
  bool flag = false;
  std::string text;
  std::vector<Json> items;             // arrays
  std::map<std::string, Json> fields;  // objects

  // The pointer refers into this node, so it lasts no longer than the node does. Nodes parsed as
  // anything but an object have no fields and give null.
  [[nodiscard]] const Json* get(const std::string& key) const {
    const auto found = fields.find(key);
    return found != fields.end() ? &found->second : nullptr;
  }
};

class Reader {
public:
  // Keeps only a view: the caller's text must outlive the Reader, though parsed nodes hold their
  // own copies.
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<Json> value() {
    if (at_ >= text_.size()) return std::nullopt;
    Json json;
    const char c = text_[at_];
    if (c == '{') {
      json.kind = Json::Kind::Object;
      ++at_;
      if (peek('}')) return json;
      do {
        std::optional<std::string> key = string();
        if (!key || !peek(':')) return std::nullopt;
        std::optional<Json> item = value();
        if (!item) return std::nullopt;
        // emplace keeps the first of duplicate keys: {"a":1,"a":2} yields 1.
        json.fields.emplace(std::move(*key), std::move(*item));
      } while (peek(','));
      return peek('}') ? std::optional<Json>(std::move(json)) : std::nullopt;
    }
    if (c == '[') {
      json.kind = Json::Kind::Array;
      ++at_;
      if (peek(']')) return json;
      do {
        std::optional<Json> item = value();
        if (!item) return std::nullopt;
        json.items.push_back(std::move(*item));
      } while (peek(','));
      return peek(']') ? std::optional<Json>(std::move(json)) : std::nullopt;
    }
    if (c == '"') {
      std::optional<std::string> text = string();
      if (!text) return std::nullopt;
      json.kind = Json::Kind::String;
      json.text = std::move(*text);
      return json;
    }
    for (const std::string_view word :
         {std::string_view("true"), std::string_view("false"), std::string_view("null")}) {
      if (text_.substr(at_, word.size()) == word) {
        at_ += word.size();
        json.kind = word == "null" ? Json::Kind::Null : Json::Kind::Bool;
        json.flag = word == "true";
        return json;
      }
    }
    const char* begin = text_.data() + at_;
    // Stops at the first character outside the number: for "12.5,3" end is at the comma and at_
    // advances by 4.
    const auto [end, ec] = std::from_chars(begin, text_.data() + text_.size(), json.number);
    if (ec != std::errc()) return std::nullopt;
    at_ += static_cast<std::size_t>(end - begin);
    json.kind = Json::Kind::Number;
    return json;
  }

private:
  // Consumes the character when it matches; otherwise the cursor stays put, so callers can test
  // alternatives in turn.
  bool peek(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  std::optional<std::string> string() {
    if (!peek('"')) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      if (c == '\\' && at_ < text_.size()) {
        const char escaped = text_[at_++];
        // An escaped quote is added here and so does not end the string.
        out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        continue;
      }
      out += c;
    }
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace e2e
