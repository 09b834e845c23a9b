/*
 * Drives JsonWriter through chained calls and compares its text exactly, so a stray space or
 * another number format fails. The writer keeps track of what is open: callers pair begin with
 * end, and give a key before a nested value inside an object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/JsonWriter.h"

namespace app {
namespace {

TEST(JsonWriterTest, WritesNestedObjectsAndArraysWithoutSpaces) {
  JsonWriter json;
  json.beginObject();
  json.field("scene", "game").field("frame", 12).field("ok", true);
  json.key("rings").beginArray();
  json.beginObject().field("codes", "0102").endObject();
  json.beginArray().endArray();
  json.value(-3).null();
  json.endArray();
  json.key("empty").beginObject().endObject();
  json.endObject();
  EXPECT_EQ(json.str(),
            R"({"scene":"game","frame":12,"ok":true,"rings":[{"codes":"0102"},[],-3,null],"empty":{}})");
  EXPECT_TRUE(json.isComplete());
}

TEST(JsonWriterTest, FloatsInShortestFormAndNonFiniteAsNull) {
  struct Case {
    double number;
    bool asFloat;
    const char* text;
  };
  // 61/60 is 1.01666... without end; as a float, 1.0166667 is the shortest text that reads back to
  // the same value. JSON has no NaN or infinity, hence null.
  const Case cases[] = {
      {0.5, true, "0.5"},
      {61.0 / 60.0, true, "1.0166667"},
      {2.0, true, "2"},
      {-0.25, false, "-0.25"},
      {0.1, false, "0.1"},
      {1e30, true, "1e+30"},
      {std::nan(""), true, "null"},
      {std::numeric_limits<double>::infinity(), false, "null"},
  };
  for (const Case& c : cases) {
    JsonWriter json;
    json.beginArray();
    if (c.asFloat) {
      // The cast picks the float overload; 61/60 passed as a double would need more digits.
      json.value(static_cast<float>(c.number));
    } else {
      json.value(c.number);
    }
    json.endArray();
    EXPECT_EQ(json.str(), std::string("[") + c.text + "]") << c.number;
  }
}

TEST(JsonWriterTest, EscapesQuotesBackslashesAndControlCharacters) {
  JsonWriter json;
  json.beginObject().field("a\"b", "line\nnext\t\\ \x01 ü").endObject();
  EXPECT_EQ(json.str(), "{\"a\\\"b\":\"line\\nnext\\t\\\\ \\u0001 ü\"}");
}

TEST(JsonWriterTest, IsCompleteOnlyWhenEverythingIsClosed) {
  // A writer with nothing written counts as incomplete, and closing the inner array is not enough
  // while the object is open.
  JsonWriter json;
  EXPECT_FALSE(json.isComplete());
  json.beginObject().key("list").beginArray();
  EXPECT_FALSE(json.isComplete());
  json.endArray();
  EXPECT_FALSE(json.isComplete());
  json.endObject();
  EXPECT_TRUE(json.isComplete());
}

}  // namespace
}  // namespace app
