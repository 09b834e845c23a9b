/*
 * Checks a level file while it is being read and prints what it finds. checkLevels passes a
 * LevelChecker to readLevelFileAt; elementStarting judges one element against the reader's present
 * state and sets `current`, the place that warn and error stamp on their findings. Rules that need
 * the whole file, such as list lengths or the final shellSpeed, are only noted with their places
 * and settled in finish, which runs after a successful read. The findings are then sorted by place
 * and printed, followed by a summary line.
 */
#include "level/LevelCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <utility>

#include "level/LevelFileRead.h"
#include "level/LevelLimits.h"
#include "level/MapReader.h"
#include "level/ShellCodes.h"

namespace {

// Highest theme accepted without a warning. The message in checkSeperator spells out "0 to 15", so
// both must change together.
constexpr int kLastTheme = 15;

/// `count` followed by `noun`, with an "s" unless it is one.
std::string counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// Indexed like GameMode::all. The names serve in messages and also as the element names that
// elementStarting compares with, so they must match the spelling in the file.
const char* const kModeNames[GameMode::listCount] = {"classic",         "termination",   "expansion",
                                                     "goRound",         "classicExpert", "terminationExpert",
                                                     "expansionExpert", "goRoundExpert"};

std::string summary(const std::string& path, const MapReader& reader,
                    const std::vector<LevelFinding>& findings) {
  std::array<std::size_t, GameMode::listCount> maps{};
  std::size_t seperators = 0;
  // The per-mode figures are list entries summed over all worlds, while the map total printed
  // beside them is the size of reader.maps.
  for (const engine::RefPtr<GameWorld>& world : reader.worlds) {
    for (std::size_t i = 0; i < GameMode::listCount; ++i) maps[i] += world->categoryMaps[i].size();
    for (const RefList<CategorySeperator>& list : world->categorySeperators) seperators += list.size();
  }
  std::string text =
      path + ": " + counted(reader.worlds.size(), "world") + ", " + counted(reader.maps.size(), "map") + " (";
  for (std::size_t i = 0; i < GameMode::listCount; ++i) {
    text += (i == 0 ? "" : ", ") + std::string(kModeNames[i]) + " " + std::to_string(maps[i]);
  }
  const auto errors = static_cast<std::size_t>(
      std::count_if(findings.begin(), findings.end(), [](const LevelFinding& f) { return f.error; }));
  text += "), " + counted(seperators, "separator") + ", " + counted(errors, "error") + ", " +
          counted(findings.size() - errors, "warning");
  return text;
}

/// How the reader reads an attribute.
enum class Kind { string, integer, real };

// `kind` decides which text checkAttributes accepts without a warning: anything for string, a
// whole number for integer, a fraction and exponent too for real.
struct AttributeRule {
  std::string_view name;
  Kind kind;
};

struct ElementRule {
  std::string_view name;
  std::vector<AttributeRule> attributes;
};

/// Every element the reader knows, with the attributes it reads.
const std::vector<ElementRule>& elementRules() {
  // Must be kept in step with what the reader accepts: an element absent from this table is
  // reported as ignored and gets no further checks. It is built once, on the first call.
  static const std::vector<ElementRule> rules{
      {"map", {{"flags", Kind::string}, {"name", Kind::string}}},
      {"segment", {{"size", Kind::integer}, {"color", Kind::integer}}},
      {"shell", {{"bin", Kind::string}, {"speed", Kind::real}}},
      {"rotate", {{"speed", Kind::real}}},
      {"background", {{"color", Kind::integer}, {"center", Kind::integer}}},
      {"cball", {{"color", Kind::integer}}},
      {"cshell", {{"speed", Kind::real}}},
      {"line", {{"bin", Kind::string}, {"speed", Kind::real}, {"pos", Kind::real}}},
      {"seperator",
       {{"name", Kind::string}, {"value", Kind::integer}, {"need", Kind::integer}, {"theme", Kind::integer}}},
      {"patch", {{"name", Kind::string}}},
      {"easy", {}},
      {"normal", {}},
      {"hard", {}},
      {"classic", {}},
      {"termination", {}},
      {"expansion", {}},
      {"goRound", {}},
      {"classicExpert", {}},
      {"terminationExpert", {}},
      {"expansionExpert", {}},
      {"goRoundExpert", {}},
      {"world", {}},
      {"global-color", {{"red", Kind::integer}, {"green", Kind::integer}, {"blue", Kind::integer}}},
      {"global-shell",
       {{"speed", Kind::real},
        {"width", Kind::integer},
        {"startradius", Kind::integer},
        {"shelldist", Kind::integer},
        {"centerradius", Kind::integer}}},
      {"global-ball", {{"speed", Kind::real}, {"radius", Kind::integer}, {"radialspeed", Kind::real}}},
  };
  return rules;
}

// The pointer stays valid for the whole run because it points into the static table; nullptr means
// an unknown element.
const ElementRule* ruleFor(std::string_view name) {
  for (const ElementRule& rule : elementRules()) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

/// A float as the messages show it: short, and the same on every machine.
std::string shown(float value) {
  // %g gives at most six significant digits, for example "0.5" or "-1.17549e-38", so 32 characters
  // are ample.
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// The elements that need a map before them. "segment" is left out because it depends on an open
// "cshell" instead.
bool isMapChild(std::string_view name) {
  return name == "shell" || name == "rotate" || name == "background" || name == "cball" || name == "line" ||
         name == "cshell";
}

const std::vector<engine::Color3B>& colorListOf(const MapReader& reader) {
  // The game paints a world's maps with the world's copy of the list.
  const GameWorld* world = reader.getSelectedWorld();
  // Until a world is selected there is no copy, so the reader's own list is used.
  return world != nullptr ? world->colorCodes : reader.colorCodes;
}

}  // namespace

void LevelChecker::elementStarting(const MapReader& reader, std::string_view name,
                                   const LevelAttributes& attributes, int line, int column) {
  // Set before any check, so that every message raised below carries this element's place.
  current = {line, column};
  // Only the first element of the file is the root. It may have an unknown name without a warning,
  // and rootSeen is set before the early return so that the next unknown element is reported.
  const bool root = !rootSeen;
  rootSeen = true;
  if (!checkAttributes(name, attributes, root)) return;
  if (name == "global-shell") {
    checkGlobalShell(attributes);
  } else if (name == "global-ball") {
    checkGlobalBall(attributes);
  } else if (name == "map") {
    checkMap(attributes);
  } else if (isMapChild(name)) {
    checkMapChild(reader, name, attributes);
  } else if (name == "segment") {
    checkSegment(reader, attributes);
  } else if (name == "seperator") {
    checkSeperator(reader, attributes);
  } else if (!reader.worlds.empty()) {
    // Notes where a mode element stands, for checkListEnds. The test for a world above keeps
    // worlds.size() - 1 from wrapping around; elements that are no mode, such as "world" or
    // "patch", match no name and leave no mark.
    for (std::size_t i = 0; i < GameMode::listCount; ++i) {
      if (name == kModeNames[i]) modeMarks.push_back({current, reader.worlds.size() - 1, i, 0});
    }
  }
}

void LevelChecker::warn(std::string message) {
  findings.push_back({current.line, current.column, false, std::move(message)});
}

void LevelChecker::error(std::string message) {
  findings.push_back({current.line, current.column, true, std::move(message)});
}

// The result tells whether the element is known, not whether its attributes are in order: a known
// element with bad attributes still gets its own checks.
bool LevelChecker::checkAttributes(std::string_view name, const LevelAttributes& attributes, bool root) {
  const ElementRule* rule = ruleFor(name);
  if (rule == nullptr) {
    if (name == "separator") {
      warn("\"separator\" is ignored: the element is spelled \"seperator\"");
    } else if (!root) {
      warn("unknown element \"" + std::string(name) + "\" is ignored");
    }
    return false;
  }
  // The first pass goes over the attributes in the file to find unknown names; the second goes
  // over the table, so a known attribute is judged once, by its first occurrence.
  for (const std::string_view attribute : attributes.names()) {
    const auto known = std::find_if(rule->attributes.begin(), rule->attributes.end(),
                                    [&](const AttributeRule& a) { return a.name == attribute; });
    if (known == rule->attributes.end()) {
      warn("\"" + std::string(name) + "\" has no attribute \"" + std::string(attribute) +
           "\": it is ignored");
    }
  }
  for (const AttributeRule& attribute : rule->attributes) {
    const char* text = attributes.find(attribute.name);
    // An absent attribute passes here, as it simply reads as 0 or ""; where that matters, the
    // check of the element itself says so.
    if (text == nullptr || attribute.kind == Kind::string ||
        isWholeNumber(text, attribute.kind == Kind::real)) {
      continue;
    }
    // Shows the value the getters return for this text: a width of "12px" reads as 12, and a whole
    // number given as "1.5" reads as 1.
    const std::string value = attribute.kind == Kind::real
                                  ? shown(attributes.getFloat(attribute.name))
                                  : std::to_string(attributes.getInt(attribute.name));
    warn("\"" + std::string(name) + "\" " + std::string(attribute.name) + " \"" + text + "\" is not " +
         (attribute.kind == Kind::real ? "a number" : "a whole number") + ": it reads as " + value);
  }
  return true;
}

void LevelChecker::checkDistance(const LevelAttributes& attributes, std::string_view element,
                                 std::string_view attribute) {
  const int value = attributes.getInt(attribute);
  // The limit itself is allowed. Comparing with both signs avoids taking the absolute value, which
  // would overflow for INT_MIN, a value getInt can return.
  if (value > LevelLimits::kMaxDistance || value < -LevelLimits::kMaxDistance) {
    warn("\"" + std::string(element) + "\" " + std::string(attribute) + " " + std::to_string(value) +
         " is beyond " + std::to_string(LevelLimits::kMaxDistance) + " points: the game stops at " +
         std::to_string(LevelLimits::kMaxDistance));
  }
}

void LevelChecker::checkGlobalShell(const LevelAttributes& attributes) {
  const float speed = attributes.getFloat("speed");
  // An absent speed reads as 0 and so ends up here as well.
  if (!(speed > 0.0f)) {
    error("\"global-shell\" speed " + shown(speed) + " is not above 0: the rings stand still");
  } else if (speed < LevelLimits::kMinSeconds) {
    warn("\"global-shell\" speed " + shown(speed) + " is below " + shown(LevelLimits::kMinSeconds) +
         " s: the game turns the rings no faster");
  }
  // Absent and non-positive widths both read as 0 or less; they are told apart only to give a
  // fitting message.
  if (attributes.find("width") == nullptr) {
    warn("\"global-shell\" has no \"width\": rings are 0 points wide and cannot be seen");
  } else if (attributes.getInt("width") <= 0) {
    warn("\"global-shell\" width " + std::to_string(attributes.getInt("width")) +
         " is not above 0: rings cannot be seen");
  }
  for (const std::string_view attribute : {"width", "startradius", "shelldist", "centerradius"}) {
    checkDistance(attributes, "global-shell", attribute);
  }
}

void LevelChecker::checkGlobalBall(const LevelAttributes& attributes) {
  const float speed = attributes.getFloat("speed");
  if (!(speed > 0.0f)) {
    // A speed of 0 or less is an error and makes checkLevels return 1; a positive speed outside
    // the limits is only a warning.
    error("\"global-ball\" speed " + shown(speed) + " is not above 0: balls fly to the centre in " +
          shown(LevelLimits::kMinSeconds) + " s");
  } else if (speed < LevelLimits::kMinSeconds || speed > LevelLimits::kMaxFlightSeconds) {
    warn("\"global-ball\" speed " + shown(speed) + " is outside " + shown(LevelLimits::kMinSeconds) + " to " +
         shown(LevelLimits::kMaxFlightSeconds) + " s: the game keeps balls within it");
  }
}

void LevelChecker::countInMap(std::size_t& count, std::size_t limit, std::string_view what) {
  // Equality instead of "greater than" gives one warning per map: with a limit of 3 the fourth
  // item warns and the fifth is silent. The counter must therefore rise by one per item and start
  // again at 0 for each map, which checkMap sees to.
  if (++count == limit + 1) {
    warn("the map has more than " + std::to_string(limit) + " " + std::string(what) +
         ": the game builds the first " + std::to_string(limit));
  }
}

void LevelChecker::checkMap(const LevelAttributes& attributes) {
  // finish pairs mapPlaces[i] with reader.maps[i], so one place has to be added per "map" element,
  // in file order and before anything can return.
  mapPlaces.push_back(current);
  mapCounts = {};
  const std::string name = attributes.getString("name");
  // emplace leaves an existing entry alone, so a third map of the same name still refers to the
  // first one's line. Maps without a name share the name "" and count as duplicates too.
  const auto [first, inserted] = mapNameLines.emplace(name, current.line);
  if (!inserted) {
    warn("duplicate map name \"" + name + "\" (first at line " + std::to_string(first->second) +
         "): both share one stored progress flag");
  }
}

void LevelChecker::checkMapChild(const MapReader& reader, std::string_view name,
                                 const LevelAttributes& attributes) {
  if (reader.maps.empty()) {
    warn("\"" + std::string(name) + "\" before any \"map\" is ignored");
    return;
  }
  if (name == "shell" || name == "cshell") {
    // Plain and colour rings share one counter, because the limit is on the rings of a map taken
    // together.
    countInMap(mapCounts.rings, LevelLimits::kMaxRings, "rings");
    // Kept for finish: how fast a ring really turns depends on shellSpeed, which a later
    // "global-shell" may still change.
    ringTurns.push_back({current, attributes.getFloat("speed")});
    if (name == "shell") checkBin(attributes, name);
    // Starts the count that checkSegment continues for the segments inside this ring.
    if (name == "cshell") colourSegments = 0;
  } else if (name == "line") {
    checkBin(attributes, name);
    countInMap(mapCounts.lines, LevelLimits::kMaxLines, "lines");
    // Each character of "bin" stands for one segment, so the length is the segment count; an
    // absent "bin" gives 0.
    const std::size_t segments = attributes.getString("bin").size();
    if (segments < 2) warn("\"line\" has " + counted(segments, "segment") + ", fewer than two");
    const float speed = attributes.getFloat("speed");
    if (!(speed > 0.0f)) {
      // Shows the raw text, so an absent speed appears as "" and not as a 0 the file does not
      // contain.
      warn("\"line\" speed \"" + attributes.getString("speed") + "\" is not above 0");
    } else if (speed < LevelLimits::kMinSeconds) {
      warn("\"line\" speed " + shown(speed) + " is below " + shown(LevelLimits::kMinSeconds) +
           " s: the game slides the line no faster");
    }
    const float position = attributes.getFloat("pos");
    if (std::fabs(position) > LevelLimits::kMaxLinePosition) {
      warn("\"line\" pos " + shown(position) + " is beyond " + shown(LevelLimits::kMaxLinePosition) +
           ": the game stops at " + shown(LevelLimits::kMaxLinePosition));
    }
  } else if (name == "rotate") {
    const GameWorld* world = reader.getSelectedWorld();
    // Seconds per launcher turn: a speed of -0.5 with a radialSpeed of 2 gives -1, one second per
    // turn in the negative direction. The sign is only the direction, hence fabs below.
    const float period =
        attributes.getFloat("speed") * (world != nullptr ? world->radialSpeed : reader.radialSpeed);
    if (period != 0.0f && std::fabs(period) < LevelLimits::kMinSeconds) {
      warn("\"rotate\" speed " + attributes.getString("speed") + " turns the launcher in less than " +
           shown(LevelLimits::kMinSeconds) + " s: the game turns it no faster");
    }
  } else if (name == "background") {
    checkColorIndex(reader, attributes.getInt("color"), "background colour");
    checkColorIndex(reader, attributes.getInt("center"), "centre colour");
  } else if (name == "cball") {
    checkColor(reader, attributes.getInt("color"), "\"cball\" colour");
    countInMap(mapCounts.colorBalls, LevelLimits::kMaxColorBalls, "colour balls");
  }
}

void LevelChecker::checkSegment(const MapReader& reader, const LevelAttributes& attributes) {
  // Without an open colour ring there is nothing the segment could join, so its colour and size
  // are not judged either.
  if (!reader.openColorRing) {
    warn("\"segment\" outside a \"cshell\" is ignored");
    return;
  }
  checkColor(reader, attributes.getInt("color"), "\"segment\" colour");
  if (attributes.getInt("size") <= 0) {
    warn("\"segment\" size " + std::to_string(attributes.getInt("size")) +
         " is not above 0: it takes no arc");
  }
  // Warns once per ring, at the first segment over the limit, in the same way as countInMap.
  if (++colourSegments == LevelLimits::kMaxSegments + 1) {
    warn("the \"cshell\" has more than " + std::to_string(LevelLimits::kMaxSegments) +
         " segments: the game builds the first " + std::to_string(LevelLimits::kMaxSegments));
  }
}

void LevelChecker::checkSeperator(const MapReader& reader, const LevelAttributes& attributes) {
  const GameWorld* world = reader.getSelectedWorld();
  if (world == nullptr) {
    warn("\"seperator\" before any \"world\" is ignored");
    return;
  }
  // Matches GameWorld::addSeperator, which drops these. The test also keeps the index into
  // categorySeperators below within its four lists.
  if (!GameMode::isNormal(reader.selectedCategory)) {
    warn("\"seperator\" in an expert mode is ignored");
    return;
  }
  const int value = attributes.getInt("value");
  const RefList<CategorySeperator>& list =
      world->categorySeperators[static_cast<std::size_t>(reader.selectedCategory)];
  // list.back() is the preceding separator only as long as the reader has not yet appended this
  // one, so the check has to come first. Equal values are accepted.
  if (!list.empty() && value < list.back()->value) {
    warn("\"seperator\" value " + std::to_string(value) + " is below the value " +
         std::to_string(list.back()->value) + " of the one before: separators must come in ascending order");
  }
  // Maps may still be added to the list after this element, so both `need` and `value` are noted
  // here and compared with the final list length at the end. The first record holds the mode, the
  // second the list index.
  seperatorChecks.push_back(
      {current, reader.selectedWorld, reader.selectedCategory, attributes.getInt("need")});
  seperatorMarks.push_back(
      {current, reader.worlds.size() - 1, GameMode::listIndex(reader.selectedCategory), value});
  const int theme = attributes.getInt("theme");
  if (theme < 0 || theme > kLastTheme) {
    warn("\"seperator\" theme " + std::to_string(theme) + " is outside 0 to 15: scheme 0 is used");
  }
}

void LevelChecker::checkBin(const LevelAttributes& attributes, std::string_view element) {
  const std::string bin = attributes.getString("bin");
  // Shortens the text for the message only; the tests below use the whole of it.
  const std::string shownBin = bin.size() > 40 ? bin.substr(0, 40) + "..." : bin;
  // An empty "bin" passes, as it contains no wrong character.
  if (bin.find_first_not_of("012") != std::string::npos) {
    warn("\"" + std::string(element) + "\" bin \"" + shownBin + "\" has characters other than 0, 1 and 2");
  }
  if (bin.size() > LevelLimits::kMaxSegments) {
    warn("\"" + std::string(element) + "\" has " + std::to_string(bin.size()) + " segments, more than " +
         std::to_string(LevelLimits::kMaxSegments) + ": the game builds the first " +
         std::to_string(LevelLimits::kMaxSegments));
  }
}

void LevelChecker::checkColor(const MapReader& reader, int color, std::string_view what) {
  // A colour attribute names entry (color | kColorCodeBit) - kColorCodeBit of the list.
  const long long entry = static_cast<long long>(color | kColorCodeBit) - kColorCodeBit;
  const std::size_t size = colorListOf(reader).size();
  // The sign is tested first, so the cast only sees values from 0 up.
  if (entry < 0 || static_cast<std::size_t>(entry) >= size) {
    warn(std::string(what) + " " + std::to_string(color) + " is beyond the colour list (" +
         counted(size, "colour") + "): the shell type 1 colour is used");
  }
}

void LevelChecker::checkColorIndex(const MapReader& reader, int index, std::string_view what) {
  const std::size_t size = colorListOf(reader).size();
  // Unlike checkColor this takes the number as a plain index without the code bit, and -1 is
  // accepted because it stands for no colour of its own.
  if (index != -1 && (index < 0 || static_cast<std::size_t>(index) >= size)) {
    warn(std::string(what) + " " + std::to_string(index) + " is beyond the colour list (" +
         counted(size, "colour") + ")");
  }
}

void LevelChecker::finish(const MapReader& reader) {
  checkListEnds(reader);
  // The second bound protects mapPlaces should the two lists differ in length.
  for (std::size_t i = 0; i < reader.maps.size() && i < mapPlaces.size(); ++i) {
    if ((reader.maps[i]->flags & FlagColor) != 0) checkColorMap(*reader.maps[i], mapPlaces[i]);
  }
  // The last "global-shell" of the file sets the turn step of every ring.
  const float step = reader.shellSpeed;
  for (const RingTurn& turn : ringTurns) {
    // A ring makes `turns` turns per step, and a step counts as at least kMinSeconds long. With a
    // step of 2 s and a kMinSeconds of 0.5 s the limit would be 2 / 0.5 = 4 turns per step, which
    // is the 2 turns a second the message names. A step of 0 or less has no rate to compare.
    if (step > 0.0f &&
        std::fabs(turn.turns) > std::max(step, LevelLimits::kMinSeconds) / LevelLimits::kMinSeconds) {
      // The element is long past, so its saved place is put back before warning.
      current = turn.place;
      warn("ring speed " + shown(turn.turns) + " turns the ring more than " +
           shown(1.0f / LevelLimits::kMinSeconds) + " times a second: the game turns it no faster");
    }
  }
  for (const engine::RefPtr<GameWorld>& world : reader.worlds) {
    for (std::size_t list = 0; list < GameMode::listCount; ++list) {
      const std::vector<int>& maps = world->categoryMaps[list];
      if (maps.size() <= LevelLimits::kMaxGridSlots) continue;
      // This is the first map that no longer fits, and the warning points at it. The entry exists
      // because the size was just found to be above kMaxGridSlots.
      const auto first = static_cast<std::size_t>(maps[LevelLimits::kMaxGridSlots]);
      if (first < mapPlaces.size()) current = mapPlaces[first];
      warn("the " + std::string(kModeNames[list]) + " list has " + counted(maps.size(), "map") +
           ": its level grid shows the first " + std::to_string(LevelLimits::kMaxGridSlots));
    }
  }
  for (const SeperatorCheck& check : seperatorChecks) {
    // The world is a signed index, so a negative one is ruled out before the cast.
    if (check.world < 0 || static_cast<std::size_t>(check.world) >= reader.worlds.size()) continue;
    const std::size_t maps = reader.worlds[static_cast<std::size_t>(check.world)]
                                 ->categoryMaps[GameMode::listIndex(check.mode)]
                                 .size();
    // A need equal to the number of maps can still be met: with 20 maps, 20 passes and 21 is
    // reported. A need of 0 or less asks for nothing and is skipped.
    if (check.need > 0 && static_cast<std::size_t>(check.need) > maps) {
      current = check.place;
      warn("\"seperator\" need " + std::to_string(check.need) + " is more than the " + counted(maps, "map") +
           " of its list: the section never opens");
    }
  }
}

void LevelChecker::checkListEnds(const MapReader& reader) {
  auto mapsIn = [&reader](const ListMark& mark) {
    // A mark whose world does not exist counts as an empty list.
    return mark.world < reader.worlds.size() ? reader.worlds[mark.world]->categoryMaps[mark.list].size() : 0;
  };
  for (const ListMark& mark : seperatorMarks) {
    const std::size_t maps = mapsIn(mark);
    // Values are positions from 0, so in a list of 12 maps 11 is the last that passes and 12 is
    // reported.
    if (mark.value < 0 || static_cast<std::size_t>(mark.value) < maps) continue;
    current = mark.place;
    warn("\"seperator\" value " + std::to_string(mark.value) + " is at or past the end of its list (" +
         counted(maps, "map") + "): its heading is not shown");
  }
  // A mode element may occur several times in one world; this set limits the warning to one per
  // world and expert list, at the first such element.
  std::set<std::pair<std::size_t, std::size_t>> warned;  // (world, expert list)
  for (const ListMark& mark : modeMarks) {
    // Leaves out the normal modes and the expert lists without maps, where there is nothing to
    // open.
    if (mark.list < GameMode::normalCount || mapsIn(mark) == 0) continue;
    // An expert list lies four places after its normal one, so terminationExpert, list 5, is
    // measured against termination, list 1. Exactly 25 normal maps are enough.
    const ListMark normal{mark.place, mark.world, mark.list - GameMode::normalCount, 0};
    const std::size_t normalMaps = mapsIn(normal);
    if (normalMaps >= static_cast<std::size_t>(GameMode::expertOpeningCount)) continue;
    if (!warned.insert({mark.world, mark.list}).second) continue;
    current = mark.place;
    warn("\"" + std::string(kModeNames[mark.list]) + "\" can never open: it needs " +
         std::to_string(GameMode::expertOpeningCount) + " done maps of \"" + kModeNames[normal.list] +
         "\", whose list holds " + counted(normalMaps, "map"));
  }
}

void LevelChecker::checkColorMap(const GameMap& map, Place place) {
  current = place;
  if (map.centerColorCode == -1)
    warn("colour map \"" + map.name + "\" has no centre colour: it can never be cleared");
  // As a set, repeated balls of one colour count once and the lookup per segment stays short.
  const std::set<int> balls(map.colorBalls.begin(), map.colorBalls.end());
  std::set<int> unbreakable;
  for (const engine::RefPtr<GameMapRing>& ring : map.rings) {
    for (const engine::RefPtr<GameMapColorSegment>& segment : ring->colorSegments) {
      // Both sides are compared with the code bit set; it is taken off only for the message, so
      // code 67 is shown as 3. The set also sorts the colours and removes repeats.
      if (balls.count(segment->colorCode) == 0) unbreakable.insert(segment->colorCode - kColorCodeBit);
    }
  }
  if (unbreakable.empty()) return;
  std::string colors;
  for (const int color : unbreakable) colors += (colors.empty() ? "" : ", ") + std::to_string(color);
  warn("colour map \"" + map.name + "\" has no ball of segment colour " + colors +
       ": those segments cannot break");
}

// Returns 1 when at least one finding is an error and 0 otherwise; warnings alone do not fail the
// check.
int checkLevels(const std::string& path, std::ostream& out) {
  LevelChecker checker;
  const LevelFileRead read = readLevelFileAt(path, &checker);
  if (read.ok) {
    checker.finish(*read.reader);
  } else {
    // After a failed read the lists are incomplete, so finish is skipped and the read error joins
    // the findings collected up to that point, which are still printed.
    checker.findings.push_back({read.error.line, read.error.column, true, read.error.message});
  }
  // finish adds findings for places early in the file after all the others, so they have to be
  // sorted in. The stable sort keeps messages about the same place in the order they were raised.
  std::stable_sort(checker.findings.begin(), checker.findings.end(),
                   [](const LevelFinding& a, const LevelFinding& b) {
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
  for (const LevelFinding& finding : checker.findings) {
    out << path << ':' << finding.line << ':' << finding.column << ": "
        << (finding.error ? "error" : "warning") << ": " << finding.message << '\n';
  }
  // The summary uses the reader after a failed read too, so readLevelFileAt has to supply one in
  // either case.
  out << summary(path, *read.reader, checker.findings) << '\n';
  const bool failed = std::any_of(checker.findings.begin(), checker.findings.end(),
                                  [](const LevelFinding& f) { return f.error; });
  return failed ? 1 : 0;
}
