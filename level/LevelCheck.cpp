#include "level/LevelCheck.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <set>
#include <utility>

#include "level/LevelTool.h"
#include "level/MapReader.h"
#include "level/ShellCodes.h"

namespace {

constexpr int kLastTheme = 15;

/// `count` followed by `noun`, with an "s" unless it is one.
std::string counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

const char* const kModeNames[GameMode::listCount] = {"classic",         "termination",   "expansion",
                                                     "goRound",         "classicExpert", "terminationExpert",
                                                     "expansionExpert", "goRoundExpert"};

std::string summary(const std::string& path, const MapReader& reader,
                    const std::vector<LevelFinding>& findings) {
  std::array<std::size_t, GameMode::listCount> maps{};
  std::size_t seperators = 0;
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

bool isMapChild(std::string_view name) {
  return name == "shell" || name == "rotate" || name == "background" || name == "cball" || name == "line" ||
         name == "cshell";
}

const std::vector<engine::Color3B>& colorListOf(const MapReader& reader) {
  // The game paints a world's maps with the world's copy of the list.
  const GameWorld* world = reader.getSelectedWorld();
  return world != nullptr ? world->colorCodes : reader.colorCodes;
}

}  // namespace

void LevelChecker::elementStarting(const MapReader& reader, std::string_view name,
                                   const LevelAttributes& attributes, int line, int column) {
  current = {line, column};
  if (name == "map") {
    checkMap(attributes);
  } else if (isMapChild(name)) {
    checkMapChild(reader, name, attributes);
  } else if (name == "segment") {
    checkSegment(reader, attributes);
  } else if (name == "seperator") {
    checkSeperator(reader, attributes);
  } else if (!reader.worlds.empty()) {
    for (std::size_t i = 0; i < GameMode::listCount; ++i) {
      if (name == kModeNames[i]) modeMarks.push_back({current, reader.worlds.size() - 1, i, 0});
    }
  }
}

void LevelChecker::warn(std::string message) {
  findings.push_back({current.line, current.column, false, std::move(message)});
}

void LevelChecker::checkMap(const LevelAttributes& attributes) {
  mapPlaces.push_back(current);
  const std::string name = attributes.getString("name");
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
  if (name == "shell") {
    checkBin(attributes, name);
  } else if (name == "line") {
    checkBin(attributes, name);
    const std::size_t segments = attributes.getString("bin").size();
    if (segments < 2) warn("\"line\" has " + counted(segments, "segment") + ", fewer than two");
    if (!(attributes.getFloat("speed") > 0.0f)) {
      warn("\"line\" speed \"" + attributes.getString("speed") + "\" is not above 0");
    }
  } else if (name == "background") {
    checkColorIndex(reader, attributes.getInt("color"), "background colour");
    checkColorIndex(reader, attributes.getInt("center"), "centre colour");
  } else if (name == "cball") {
    checkColor(reader, attributes.getInt("color"), "\"cball\" colour");
  }
}

void LevelChecker::checkSegment(const MapReader& reader, const LevelAttributes& attributes) {
  if (!reader.openColorRing) {
    warn("\"segment\" outside a \"cshell\" is ignored");
    return;
  }
  checkColor(reader, attributes.getInt("color"), "\"segment\" colour");
}

void LevelChecker::checkSeperator(const MapReader& reader, const LevelAttributes& attributes) {
  const GameWorld* world = reader.getSelectedWorld();
  if (world == nullptr) {
    warn("\"seperator\" before any \"world\" is ignored");
    return;
  }
  if (!GameMode::isNormal(reader.selectedCategory)) {
    warn("\"seperator\" in an expert mode is ignored");
    return;
  }
  const int value = attributes.getInt("value");
  const RefList<CategorySeperator>& list =
      world->categorySeperators[static_cast<std::size_t>(reader.selectedCategory)];
  if (!list.empty() && value < list.back()->value) {
    warn("\"seperator\" value " + std::to_string(value) + " is below the value " +
         std::to_string(list.back()->value) + " of the one before: separators must come in ascending order");
  }
  seperatorMarks.push_back(
      {current, reader.worlds.size() - 1, GameMode::listIndex(reader.selectedCategory), value});
  const int theme = attributes.getInt("theme");
  if (theme < 0 || theme > kLastTheme) {
    warn("\"seperator\" theme " + std::to_string(theme) + " is outside 0 to 15: scheme 0 is used");
  }
}

void LevelChecker::checkBin(const LevelAttributes& attributes, std::string_view element) {
  const std::string bin = attributes.getString("bin");
  if (bin.find_first_not_of("012") != std::string::npos) {
    warn("\"" + std::string(element) + "\" bin \"" + bin + "\" has characters other than 0, 1 and 2");
  }
}

void LevelChecker::checkColor(const MapReader& reader, int color, std::string_view what) {
  // A colour attribute names entry (color | kColorCodeBit) - kColorCodeBit of the list.
  const long long entry = static_cast<long long>(color | kColorCodeBit) - kColorCodeBit;
  const std::size_t size = colorListOf(reader).size();
  if (entry < 0 || static_cast<std::size_t>(entry) >= size) {
    warn(std::string(what) + " " + std::to_string(color) + " is beyond the colour list (" +
         counted(size, "colour") + "): the shell type 1 colour is used");
  }
}

void LevelChecker::checkColorIndex(const MapReader& reader, int index, std::string_view what) {
  const std::size_t size = colorListOf(reader).size();
  if (index != -1 && (index < 0 || static_cast<std::size_t>(index) >= size)) {
    warn(std::string(what) + " " + std::to_string(index) + " is beyond the colour list (" +
         counted(size, "colour") + ")");
  }
}

void LevelChecker::finish(const MapReader& reader) {
  checkListEnds(reader);
  for (std::size_t i = 0; i < reader.maps.size() && i < mapPlaces.size(); ++i) {
    if ((reader.maps[i]->flags & FlagColor) != 0) checkColorMap(*reader.maps[i], mapPlaces[i]);
  }
}

void LevelChecker::checkListEnds(const MapReader& reader) {
  auto mapsIn = [&reader](const ListMark& mark) {
    return mark.world < reader.worlds.size() ? reader.worlds[mark.world]->categoryMaps[mark.list].size() : 0;
  };
  for (const ListMark& mark : seperatorMarks) {
    const std::size_t maps = mapsIn(mark);
    if (mark.value < 0 || static_cast<std::size_t>(mark.value) < maps) continue;
    current = mark.place;
    warn("\"seperator\" value " + std::to_string(mark.value) + " is at or past the end of its list (" +
         counted(maps, "map") + "): its heading is not shown");
  }
  std::set<std::pair<std::size_t, std::size_t>> warned;  // (world, expert list)
  for (const ListMark& mark : modeMarks) {
    if (mark.list < GameMode::normalCount || mapsIn(mark) == 0) continue;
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
  const std::set<int> balls(map.colorBalls.begin(), map.colorBalls.end());
  std::set<int> unbreakable;
  for (const engine::RefPtr<GameMapRing>& ring : map.rings) {
    for (const engine::RefPtr<GameMapColorSegment>& segment : ring->colorSegments) {
      if (balls.count(segment->colorCode) == 0) unbreakable.insert(segment->colorCode - kColorCodeBit);
    }
  }
  if (unbreakable.empty()) return;
  std::string colors;
  for (const int color : unbreakable) colors += (colors.empty() ? "" : ", ") + std::to_string(color);
  warn("colour map \"" + map.name + "\" has no ball of segment colour " + colors +
       ": those segments cannot break");
}

int checkLevels(const std::string& path, std::ostream& out) {
  LevelChecker checker;
  const LevelFileRead read = readLevelFileAt(path, &checker);
  if (read.ok) {
    checker.finish(*read.reader);
  } else {
    checker.findings.push_back({read.error.line, read.error.column, true, read.error.message});
  }
  std::stable_sort(checker.findings.begin(), checker.findings.end(),
                   [](const LevelFinding& a, const LevelFinding& b) {
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
  for (const LevelFinding& finding : checker.findings) {
    out << path << ':' << finding.line << ':' << finding.column << ": "
        << (finding.error ? "error" : "warning") << ": " << finding.message << '\n';
  }
  out << summary(path, *read.reader, checker.findings) << '\n';
  const bool failed = std::any_of(checker.findings.begin(), checker.findings.end(),
                                  [](const LevelFinding& f) { return f.error; });
  return failed ? 1 : 0;
}
