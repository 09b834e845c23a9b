/*
 * Loads a level file into worlds, maps and global values by acting as the delegate of a SAX
 * parser. parseXMLFile finds the file, checks its size and starts the parser, which calls back
 * startElement and endElement for the tags. startElement looks the name up in a table and runs the
 * matching handler. Handlers share state through the reader's members, such as the selected mode
 * and difficulty, so the order of elements in the file decides where content goes.
 */
#include "level/MapReader.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "level/LevelLimits.h"
#include "level/LevelReadListener.h"

namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
engine::RefPtr<MapReader>& instanceSlot() {
  static engine::RefPtr<MapReader> instance;
  return instance;
}

/// Why a level file is too large to read, or nullopt when it is not.
std::optional<std::string> sizeRefusal(const std::string& path) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  // The error_code overload does not throw, so a file whose size cannot be read goes on to the
  // parser. The limit itself is allowed: 16777216 bytes pass, 16777217 are refused.
  if (error || bytes <= LevelLimits::kMaxFileBytes) return std::nullopt;  // reading reports other trouble
  return "the file has " + std::to_string(bytes) + " bytes, more than the " +
         std::to_string(LevelLimits::kMaxFileBytes >> 20) + " MB a level file may have";
}

}  // namespace

MapReader* MapReader::getInstance() {
  engine::RefPtr<MapReader>& instance = instanceSlot();
  // A failed load leaves the slot empty, so this returns nullptr and the next call tries the file
  // again.
  if (!instance) instance = create("maps.xml");
  return instance.get();
}

void MapReader::resetInstance(MapReader* replacement) {
  instanceSlot() = replacement;
}

// The caller owns the reference it gets and must release or autorelease it, as create and
// createEmpty do.
MapReader* MapReader::newReader() {
  auto* reader = new MapReader();
  reader->initGame();
  return reader;
}

MapReader* MapReader::create(const std::string& name) {
  MapReader* reader = newReader();
  if (!reader->parseXMLFile(name)) {
    reader->release();
    return nullptr;
  }
  // The pool now holds the reference, so a caller that wants to keep the reader must take its own
  // before the pool drains.
  reader->autorelease();
  return reader;
}

MapReader* MapReader::createEmpty() {
  MapReader* reader = newReader();
  reader->autorelease();
  return reader;
}

MapReader::~MapReader() {
  // Worlds may outlive their reader in someone's copy; they must not count
  // through a dead one.
  for (const engine::RefPtr<GameWorld>& world : worlds) world->reader = nullptr;
}

void MapReader::initGame() {
  for (const char* sound : {"glass_smash.wav", "buttonpress.wav", "game_over.wav", "success1.mp3"}) {
    engine::AudioEngine::preload(sound);
  }
  menuColors = ColorScheme::builtinMenuColors();
  currentMapIndex = 0;
  radialSpeed = 1.0f;
  selectedWorld = 0;
  selectedCategory = GameMode::classic;
  schemes.assign(ColorScheme::builtinSchemes().begin(), ColorScheme::builtinSchemes().end());
}

bool MapReader::parseXMLFile(const std::string& name) {
  engine::SAXParser parser;
  if (!parser.init("UTF-8")) return false;
  soundOn = true;
  parser.setDelegator(this);
  const std::string fullPath = engine::FileUtils::instance().fullPathForFilename(name);
  if (fullPath.empty()) {
    // Line and column 0 mark an error about the file as a whole, not a place in it.
    parseError = {name, 0, 0, "cannot find the file"};
    std::fprintf(stderr, "level: %s\n", parseError.toString().c_str());
    return false;
  }
  if (const std::optional<std::string> refusal = sizeRefusal(fullPath)) {
    parseError = {fullPath, 0, 0, *refusal};
    std::fprintf(stderr, "level: %s\n", parseError.toString().c_str());
    return false;
  }
  // Points at a local, so it is set only while parse runs; notifyListener uses it to find the
  // position of the current tag.
  activeParser = &parser;
  const bool parsed = parser.parse(fullPath);
  activeParser = nullptr;
  // What was read before the error stays in the reader, so callers must look at the result before
  // using the model.
  if (!parsed) parseError = parser.lastError();
  return parsed;
}

void MapReader::addGColorCode(engine::Color3B color) {
  colorCodes.push_back(color);
}

GameMap* MapReader::mapAt(int globalIndex) const {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. With 3 maps, 0 to 2 are valid, and -1 and 3 give nullptr.
  if (globalIndex < 0 || static_cast<std::size_t>(globalIndex) >= maps.size()) return nullptr;
  return maps[static_cast<std::size_t>(globalIndex)].get();
}

GameWorld* MapReader::getSelectedWorld() const {
  if (selectedWorld < 0 || static_cast<std::size_t>(selectedWorld) >= worlds.size()) return nullptr;
  return worlds[static_cast<std::size_t>(selectedWorld)].get();
}

// The SAX delegate. Elements are matched by name only, never by nesting, in
// the order of this table; any other element is ignored (its children are not).

template <int difficulty>
void MapReader::readDifficulty(const LevelAttributes&) {
  selectedDifficulty = difficulty;
}

// Table entries share one handler signature with no room for a mode number, so the number is a
// template argument and each mode gets its own function.
template <int mode>
void MapReader::readMode(const LevelAttributes&) {
  selectedCategory = mode;
}

const MapReader::Element MapReader::elementTable[] = {
    {"map", &MapReader::readMap},
    {"segment", &MapReader::readSegment},
    {"shell", &MapReader::readShell},
    {"rotate", &MapReader::readRotate},
    {"background", &MapReader::readBackground},
    {"cball", &MapReader::readColorBall},
    {"cshell", &MapReader::readColorShell},
    {"line", &MapReader::readLine},
    {"seperator", &MapReader::readSeperator},
    {"patch", &MapReader::readPatch},
    {"easy", &MapReader::readDifficulty<Difficulty::easy>},
    {"normal", &MapReader::readDifficulty<Difficulty::normal>},
    {"hard", &MapReader::readDifficulty<Difficulty::hard>},
    {"classic", &MapReader::readMode<GameMode::classic>},
    {"termination", &MapReader::readMode<GameMode::termination>},
    {"expansion", &MapReader::readMode<GameMode::expansion>},
    {"goRound", &MapReader::readMode<GameMode::goRound>},
    {"classicExpert", &MapReader::readMode<GameMode::classicExpert>},
    {"terminationExpert", &MapReader::readMode<GameMode::terminationExpert>},
    {"expansionExpert", &MapReader::readMode<GameMode::expansionExpert>},
    {"goRoundExpert", &MapReader::readMode<GameMode::goRoundExpert>},
    {"world", &MapReader::readWorld},
    {"global-color", &MapReader::readGlobalColor},
    {"global-shell", &MapReader::readGlobalShell},
    {"global-ball", &MapReader::readGlobalBall},
};

void MapReader::startElement(const char* name, const char** attributes) {
  const LevelAttributes table(attributes);
  // The listener comes before the handler, so it sees the reader as the earlier elements left it;
  // a check on a "map" element runs before that map is read.
  if (readListener != nullptr) notifyListener(name, table);
  for (const Element& element : elementTable) {
    if (std::strcmp(name, element.name) == 0) {
      (this->*element.handle)(table);
      return;
    }
  }
}

void MapReader::endElement(const char* name) {
  // Only "cshell" has work to do at its end tag, as its segments come as child elements. A mode or
  // difficulty is not undone when its element closes.
  if (std::strcmp(name, "cshell") == 0) closeColorShell();
}

void MapReader::textHandler(const char*, int) {}

void MapReader::notifyListener(std::string_view name, const LevelAttributes& attributes) const {
  const engine::SAXParser::Position position =
      activeParser != nullptr ? activeParser->currentPosition() : engine::SAXParser::Position{};
  readListener->elementStarting(*this, name, attributes, position.line, position.column);
}
