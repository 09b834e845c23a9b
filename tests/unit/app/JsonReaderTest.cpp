/*
 * Round-trips a document through JsonWriter and JsonReader, then feeds the reader hand-written
 * text, good and bad. JsonReader::parse returns an optional JsonValue and reports a refusal
 * through the error string passed to it; the value's kind tells which of text, number, flag, items
 * and members to look at. Because the writer supplies the round-trip input, a change to its output
 * can fail a test here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/JsonReader.h"
#include "app/JsonWriter.h"

namespace app {
namespace {

TEST(JsonReaderTest, ReadsWhatTheWriterWritesBack) {
  JsonWriter json;
  json.beginObject();
  // A C++ hex escape takes in as many hex digits as follow it, so \x01 has to stay at the end of
  // the literal.
  json.field("name", std::string("a \"quoted\" name\n\twith \\ and \x01"));
  json.field("shots", 3);
  json.field("share", 0.125);
  json.key("frames").beginArray().value(1).value(-74).value(1e20).endArray();
  json.field("clearable", true);
  json.field("open", false);
  json.key("difficulty").null();
  json.key("empty").beginObject().endObject();
  json.key("none").beginArray().endArray();
  json.endObject();
  std::string error;
  const std::optional<JsonValue> root = JsonReader::parse(json.str(), error);
  ASSERT_TRUE(root.has_value()) << error;
  ASSERT_EQ(root->kind, JsonValue::Kind::Object);
  EXPECT_EQ(root->find("name")->text, "a \"quoted\" name\n\twith \\ and \x01");
  EXPECT_EQ(root->find("shots")->number, 3.0);
  EXPECT_EQ(root->find("share")->number, 0.125);
  const JsonValue* frames = root->find("frames");
  ASSERT_EQ(frames->items.size(), 3u);
  EXPECT_EQ(frames->items[1].number, -74.0);
  EXPECT_EQ(frames->items[2].number, 1e20);
  EXPECT_TRUE(root->find("clearable")->flag);
  EXPECT_EQ(root->find("open")->kind, JsonValue::Kind::Bool);
  EXPECT_FALSE(root->find("open")->flag);
  EXPECT_EQ(root->find("difficulty")->kind, JsonValue::Kind::Null);
  EXPECT_TRUE(root->find("empty")->members.empty());
  EXPECT_EQ(root->find("none")->kind, JsonValue::Kind::Array);
  EXPECT_EQ(root->find("missing"), nullptr);
  EXPECT_EQ(frames->find("name"), nullptr);  // an array has no members
}

TEST(JsonReaderTest, EscapesBecomeUtf8) {
  std::string error;
  const std::optional<JsonValue> text =
      JsonReader::parse(R"( "\u0041\u00e9\u20ac\ud83d\ude00\/\b\f\r" )", error);
  ASSERT_TRUE(text.has_value()) << error;
  EXPECT_EQ(text->text, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80/\b\f\r");
}

TEST(JsonReaderTest, RefusesWhatIsNotOneDocumentAndSaysWhere) {
  struct Bad {
    std::string text;
    const char* error;
  };
  // Offsets count from 0: in {"a":1,} the closing brace is byte 7. A number out of range is
  // reported where it starts, but a missing digit where it was expected, so 1. gives byte 2.
  const Bad cases[] = {
      {"", "at byte 0: a value expected"},
      {"{\"a\":1,}", "at byte 7: a member name expected"},
      {"[1 2]", "at byte 3: a ',' or ']' expected"},
      {"{\"a\" 1}", "at byte 5: a ':' expected"},
      {"{\"a\":1", "at byte 6: a ',' or '}' expected"},
      {"\"open", "at byte 5: the string does not end"},
      {"\"a\nb\"", "at byte 2: a control character in a string"},
      {"\"\\x\"", "at byte 2: an unknown escape"},
      {"\"\\u12g4\"", "at byte 5: a hex digit expected"},
      {"\"\\ud800\"", "at byte 7: a low surrogate expected"},
      {"\"\\udc00\"", "at byte 7: a low surrogate without its high half"},
      {"01", "at byte 1: the document goes on after its value"},
      {"1.", "at byte 2: a digit expected"},
      {"-", "at byte 0: a value expected"},
      {"1e999", "at byte 0: a number out of range"},
      {"tru", "at byte 0: a value expected"},
      {"nul", "at byte 0: a value expected"},
      {"[] []", "at byte 3: the document goes on after its value"},
      {std::string(JsonReader::kMaxDepth + 1, '['), "at byte 64: nested too deep"},
  };
  for (const Bad& bad : cases) {
    SCOPED_TRACE(bad.text);
    std::string error;
    EXPECT_FALSE(JsonReader::parse(bad.text, error).has_value());
    EXPECT_EQ(error, bad.error);
  }
  // Nesting up to the limit is read.
  std::string error;
  // Here kMaxDepth brackets must pass, while the last case above fails at index kMaxDepth; its
  // literal 64 has to change with the constant.
  const std::string deep = std::string(JsonReader::kMaxDepth, '[') + std::string(JsonReader::kMaxDepth, ']');
  EXPECT_TRUE(JsonReader::parse(deep, error).has_value()) << error;
}

}  // namespace
}  // namespace app
