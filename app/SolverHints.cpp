/*
 * Loads the plans of an earlier run from its JSON document into a table keyed by map name, and
 * computes the digest that tells whether a map still has the content a plan was made for. Loading
 * is strict: one malformed entry rejects the whole document, while an entry not marked clearable
 * is passed over. The digest is taken by writing the map's content as text and hashing that text,
 * so the exact wording and order of the text are part of the result.
 */
#include "app/SolverHints.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/JsonReader.h"
#include "level/GameMap.h"

namespace app {

namespace {

/// The most taps a hint's plan may hold, and the latest frame of a tap: far
/// beyond any search, so that a file cannot ask for endless replays.
constexpr std::size_t kMaxHintTaps = 10000;
constexpr double kMaxHintFrame = 10000000.0;

/// A float as text that reads back the same on every machine.
std::string exact(float value) {
  // Nine significant digits are enough to tell any two different floats apart: 0.1f becomes
  // 0.100000001.
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

void list(std::ostringstream& out, const std::vector<int>& values) {
  // Every value is followed by a comma, so {1, 2} gives [1,2,] and an empty list gives [].
  // Changing this form changes every digest, and stored hints would then count as made for a
  // changed map.
  out << "[";
  for (const int value : values) out << value << ",";
  out << "]";
}

/// 64-bit FNV-1a.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : text) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // make the hash differ between machines.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

/// The hint of one entry of "maps"; false with `error` set for a malformed one.
bool readEntry(const JsonValue& entry, std::size_t index, SolverHints& hints, std::string& error) {
  const std::string where = "maps[" + std::to_string(index) + "]";
  const JsonValue* name = entry.find("name");
  if (name == nullptr || name->kind != JsonValue::Kind::String) {
    error = where + " has no \"name\"";
    return false;
  }
  const JsonValue* clearable = entry.find("clearable");
  // False, null and a missing value all mean there is no plan to take, so the frames of such an
  // entry are not checked.
  if (clearable == nullptr || clearable->kind != JsonValue::Kind::Bool || !clearable->flag) return true;
  const JsonValue* frames = entry.find("frames");
  if (frames == nullptr || frames->kind != JsonValue::Kind::Array || frames->items.size() > kMaxHintTaps) {
    error = where + " (" + name->text + ") has no \"frames\" list of at most " + std::to_string(kMaxHintTaps);
    return false;
  }
  MapHint hint;
  for (const JsonValue& frame : frames->items) {
    // The range test comes before the cast to int below, so the cast cannot overflow. 12.5 fails
    // the floor test and 0 the lower bound.
    if (frame.kind != JsonValue::Kind::Number || frame.number != std::floor(frame.number) ||
        frame.number < 1.0 || frame.number > kMaxHintFrame) {
      error = where + " (" + name->text + "): a frame that is no whole number from 1 to 10000000";
      return false;
    }
    hint.frames.push_back(static_cast<int>(frame.number));
  }
  // A digest is optional. Without one it stays empty, which never equals a 16-digit digest, so the
  // hint counts as made for a changed map.
  if (const JsonValue* digest = entry.find("digest");
      digest != nullptr && digest->kind == JsonValue::Kind::String) {
    hint.digest = digest->text;
  }
  // emplace leaves an existing entry alone, which is what makes the first of two equal names win.
  hints.emplace(name->text, std::move(hint));
  return true;
}

}  // namespace

std::string mapDigest(const GameMap& map) {
  std::ostringstream text;
  text << "flags " << map.flags << " turn " << exact(map.rotateSpeed) << " centre " << map.centerColorCode
       << " balls ";
  list(text, map.colorBalls);
  for (const auto& ring : map.rings) {
    text << " ring " << exact(ring->speed) << " ";
    list(text, ring->segments);
    for (const auto& segment : ring->colorSegments) {
      text << " " << segment->size << ":" << segment->colorCode;
    }
  }
  for (const auto& line : map.lines) {
    text << " line " << exact(line->speed) << " at " << exact(line->position) << " ";
    list(text, line->segments);
  }
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(fnv1a(text.str())));
  return digest;
}

std::optional<SolverHints> readHints(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  // Inserting a stream buffer that yields no characters sets the fail state, so an empty file also
  // ends here.
  if (!file || !(content << file.rdbuf())) {
    error = "cannot read '" + path + "'";
    return std::nullopt;
  }
  std::string why;
  const std::optional<JsonValue> document = JsonReader::parse(content.str(), why);
  if (!document) {
    error = "'" + path + "' is not JSON (" + why + ")";
    return std::nullopt;
  }
  const JsonValue* maps = document->find("maps");
  if (maps == nullptr || maps->kind != JsonValue::Kind::Array) {
    error = "'" + path + "' is no solver document (no \"maps\" list)";
    return std::nullopt;
  }
  SolverHints hints;
  for (std::size_t i = 0; i < maps->items.size(); ++i) {
    std::string entryError;
    if (!readEntry(maps->items[i], i, hints, entryError)) {
      error = "'" + path + "': ";
      error += entryError;
      return std::nullopt;
    }
  }
  return hints;
}

}  // namespace app
