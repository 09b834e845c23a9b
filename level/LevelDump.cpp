/*
 * Streams the model held by a MapReader as one line of JSON, with no document tree in between. A
 * single JsonWriter is passed by reference through the nested write functions and works out the
 * commas from its own state. Items must therefore be written in output order, a key directly
 * before its value and an end call for each begin call. dumpLevels reads the file first and then
 * writes either the whole model or a short error object, so a failed read leaves no half model in
 * the output.
 */
#include "level/LevelDump.h"

#include <charconv>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "level/LevelFileRead.h"
#include "level/MapReader.h"

namespace {

/// A JSON writer for one line: ", " between items, ": " after keys.
class JsonWriter {
public:
  explicit JsonWriter(std::ostream& stream) : out(stream) {}

  JsonWriter& beginObject() { return open('{'); }
  JsonWriter& endObject() { return close('}'); }
  JsonWriter& beginArray() { return open('['); }
  JsonWriter& endArray() { return close(']'); }

  JsonWriter& key(std::string_view name) {
    separate();
    writeString(name);
    out << ": ";
    // The value that follows consumes this flag in separate(), which keeps a comma from landing
    // between the colon and the value.
    afterKey = true;
    return *this;
  }
  JsonWriter& value(std::string_view text) {
    separate();
    writeString(text);
    return *this;
  }
  // Without this overload a string literal would pick value(bool) and print true, because pointer
  // to bool is a built-in conversion and ranks above the one to std::string_view.
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& value(bool flag) {
    separate();
    out << (flag ? "true" : "false");
    return *this;
  }
  JsonWriter& value(int number) {
    separate();
    out << number;
    return *this;
  }
  JsonWriter& value(std::uint32_t number) {
    separate();
    out << number;
    return *this;
  }
  /// The shortest text that reads back to the same float.
  JsonWriter& value(float number) {
    separate();
    char text[32];
    // No terminator is written, so the length comes from result.ptr. The shortest form of a float
    // takes about 15 characters at most, well within the 32 here; 0.1f gives 0.1.
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, number);
    out << std::string_view(text, static_cast<std::size_t>(result.ptr - text));
    return *this;
  }
  JsonWriter& value(const std::vector<int>& numbers) {
    beginArray();
    for (const int number : numbers) value(number);
    return endArray();
  }
  JsonWriter& value(engine::Color3B color) {
    beginArray();
    // Passed as int, the components print as digits and not as characters: red 255, green 0, blue
    // 16 gives [255, 0, 16].
    value(int{color.r}).value(int{color.g}).value(int{color.b});
    return endArray();
  }
  JsonWriter& value(const std::vector<engine::Color3B>& colors) {
    beginArray();
    for (const engine::Color3B color : colors) value(color);
    return endArray();
  }
  // The type of `content` selects the value overload, so a new kind of field needs only a new
  // overload.
  template <class T>
  JsonWriter& field(std::string_view name, const T& content) {
    key(name);
    return value(content);
  }
  /// `key(name)`, then an array written by `writeItem(json, item)` for each item of `items`.
  template <class List, class WriteItem>
  JsonWriter& list(std::string_view name, const List& items, WriteItem writeItem) {
    key(name).beginArray();
    for (const auto& item : items) writeItem(*this, item);
    return endArray();
  }

private:
  JsonWriter& open(char bracket) {
    // Must run before the push: the comma belongs to the enclosing list, while the new entry
    // starts the count of the inner one.
    separate();
    out << bracket;
    first.push_back(true);
    return *this;
  }
  JsonWriter& close(char bracket) {
    // Drops back to the enclosing list, whose flag open() has already cleared, so the next sibling
    // gets its comma. Needs a matching open(), since pop_back on an empty vector is undefined.
    first.pop_back();
    out << bracket;
    return *this;
  }
  /// Writes ", " before every item of a list but the first.
  void separate() {
    // For {"a": 1, "b": 2}, key a finds first.back() true and writes no comma, value 1 only clears
    // afterKey, and key b finds false and writes the comma.
    if (afterKey) {
      afterKey = false;
      return;
    }
    // The outermost object belongs to no list, so there is no flag to look at or change.
    if (first.empty()) return;
    if (!first.back()) out << ", ";
    first.back() = false;
  }
  void writeString(std::string_view text) {
    out << '"';
    for (const char c : text) {
      switch (c) {
        case '"':
          out << "\\\"";
          break;
        case '\\':
          out << "\\\\";
          break;
        case '\n':
          out << "\\n";
          break;
        case '\r':
          out << "\\r";
          break;
        case '\t':
          out << "\\t";
          break;
        default:
          if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out << "\\u00" << kHex[(c >> 4) & 0xF] << kHex[c & 0xF];
          } else {
            out << c;
          }
      }
    }
    out << '"';
  }

  std::ostream& out;
  // Works as a stack with the innermost open object or array at the back; its size is the nesting
  // depth.
  std::vector<bool> first;  // per open list: no item written yet
  bool afterKey = false;    // a key was written; its value needs no separator
};

void writeGlobals(JsonWriter& json, const MapReader& reader) {
  json.key("globals").beginObject();
  json.field("shellWidth", reader.shellWidth)
      .field("shellSpeed", reader.shellSpeed)
      .field("ballRadius", reader.ballRadius)
      .field("ballSpeed", reader.ballSpeed)
      .field("radialSpeed", reader.radialSpeed)
      .field("startRadius", reader.startRadius)
      .field("shellDistance", reader.shellDistance)
      .field("centerRadius", reader.centerRadius)
      .field("soundOn", reader.soundOn)
      .field("colorCodes", reader.colorCodes);
  json.endObject();
}

// The reader overwrites the category and difficulty as mode and difficulty elements go by, so a
// dump made right after reading shows where the read left them.
void writeSelection(JsonWriter& json, const MapReader& reader) {
  json.key("selection").beginObject();
  json.field("selectedWorld", reader.selectedWorld)
      .field("selectedCategory", reader.selectedCategory)
      .field("selectedDifficulty", reader.selectedDifficulty)
      .field("selectedSubmap", reader.selectedSubmap)
      .field("currentMapIndex", reader.currentMapIndex);
  json.endObject();
}

void writeSeparator(JsonWriter& json, const engine::RefPtr<CategorySeperator>& seperator) {
  json.beginObject()
      .field("name", seperator->name)
      .field("value", seperator->value)
      .field("theme", seperator->theme)
      .field("need", seperator->need)
      .endObject();
}

void writeWorld(JsonWriter& json, const engine::RefPtr<GameWorld>& world) {
  json.beginObject();
  json.field("radialSpeed", world->radialSpeed)
      .field("startRadius", world->startRadius)
      .field("shellDistance", world->shellDistance)
      .field("centerRadius", world->centerRadius)
      .field("colorCodes", world->colorCodes);
  json.key("categoryMaps").beginObject();
  for (std::size_t i = 0; i < GameMode::listCount; ++i) {
    // categoryMaps is ordered by list position, but the key printed is the mode number
    // GameMode::all holds at that position; the two need not be equal.
    json.field(std::to_string(GameMode::all[i]), world->categoryMaps[i]);
  }
  json.endObject();
  json.key("separators").beginObject();
  // Separators are stored for the first normalCount modes only, and here the index itself serves
  // as the key.
  for (std::size_t mode = 0; mode < GameMode::normalCount; ++mode) {
    json.list(std::to_string(mode), world->categorySeperators[mode], writeSeparator);
  }
  json.endObject();
  json.endObject();
}

void writeColorSegment(JsonWriter& json, const engine::RefPtr<GameMapColorSegment>& segment) {
  json.beginObject().field("size", segment->size).field("colorCode", segment->colorCode).endObject();
}

void writeRing(JsonWriter& json, const engine::RefPtr<GameMapRing>& ring) {
  json.beginObject();
  json.field("segments", ring->segments);
  json.list("colorSegments", ring->colorSegments, writeColorSegment);
  json.field("speed", ring->speed);
  json.endObject();
}

void writeLine(JsonWriter& json, const engine::RefPtr<GameMapLine>& line) {
  json.beginObject();
  json.field("segments", line->segments).field("speed", line->speed).field("position", line->position);
  json.endObject();
}

void writeMap(JsonWriter& json, const engine::RefPtr<GameMap>& map) {
  json.beginObject();
  json.field("globalIndex", map->globalIndex)
      .field("name", map->name)
      .field("flags", map->flags)
      .field("rotateSpeed", map->rotateSpeed)
      .field("backgroundColorCode", map->backgroundColorCode)
      .field("centerColorCode", map->centerColorCode)
      .field("colorBalls", map->colorBalls);
  json.list("rings", map->rings, writeRing);
  json.list("lines", map->lines, writeLine);
  json.endObject();
}

void writeName(JsonWriter& json, const std::string& name) {
  json.value(name);
}

}  // namespace

void writeLevelJson(const MapReader& reader, std::ostream& out) {
  JsonWriter json(out);
  json.beginObject();
  // Both this document and the failure one in dumpLevels start with "ok", so a consumer can branch
  // on that key alone.
  json.field("ok", true);
  writeGlobals(json, reader);
  writeSelection(json, reader);
  json.list("worlds", reader.worlds, writeWorld);
  json.list("maps", reader.maps, writeMap);
  json.list("patchNames", reader.patchNames, writeName);
  json.endObject();
  out << '\n';
}

int dumpLevels(const std::string& path, std::ostream& out) {
  const LevelFileRead read = readLevelFileAt(path, nullptr);
  if (!read.ok) {
    // A broken file may have filled part of the reader, but only the error is printed.
    JsonWriter json(out);
    json.beginObject().field("ok", false).field("error", read.error.toString()).endObject();
    out << '\n';
    return 1;
  }
  writeLevelJson(*read.reader, out);
  return 0;
}
