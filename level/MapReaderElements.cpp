// The reader's part of each element of the level file.
#include <cstdint>
#include <cstring>

#include "level/MapReader.h"
#include "level/ShellCodes.h"

namespace {

/// The shell type codes of a "bin" text: each character's code minus '0', no
/// character rejected, so digits other than 0 to 2 give undefined codes.
template <class Target>
void addBinSegments(Target& target, const LevelAttributes& attributes) {
  const char* bin = attributes.find("bin");
  // Without the attribute the target gets no segments, and the callers still add it to the map.
  if (bin == nullptr) return;
  target.segments.reserve(std::strlen(bin));
  for (const char* c = bin; *c != '\0'; ++c)
    target.addSegment(static_cast<int>(static_cast<unsigned char>(*c)) - '0');
}

}  // namespace

// Null until the first map is read; the callers test for it, so a map-child element ahead of any
// map is ignored.
GameMap* MapReader::lastMap() const {
  return maps.empty() ? nullptr : maps.back().get();
}

void MapReader::readMap(const LevelAttributes& attributes) {
  auto* map = newAutoreleased<GameMap>();
  map->name = attributes.getString("name");
  map->flags = GameMap::flagsFromLetters(attributes.getString("flags"));
  // Taken before the push, so it equals the position the map gets in `maps`: 0 for the first.
  map->globalIndex = static_cast<int>(maps.size());
  maps.push_back(map);
  // With no world selected the map still joins `maps` but no mode's list, so mapIDInWorld cannot
  // return it.
  if (GameWorld* world = getSelectedWorld()) {
    world->categoryMaps[GameMode::listIndex(selectedCategory)].push_back(map->globalIndex);
  }
}

void MapReader::readSegment(const LevelAttributes& attributes) {
  // Only a segment inside an open colour ring counts.
  if (!openColorRing) return;
  auto* segment = newAutoreleased<GameMapColorSegment>();
  segment->size = attributes.getInt("size");
  // Colour 3 is stored as 3 | 64 = 67; colorForCode subtracts 64 again and takes entry 3 of the
  // colour list.
  segment->colorCode = attributes.getInt("color") | kColorCodeBit;
  openColorRing->colorSegments.push_back(segment);
}

void MapReader::readShell(const LevelAttributes& attributes) {
  GameMap* map = lastMap();
  if (map == nullptr) return;
  auto* ring = newAutoreleased<GameMapRing>();
  addBinSegments(*ring, attributes);
  ring->speed = attributes.getFloat("speed");
  map->rings.push_back(ring);
}

void MapReader::readRotate(const LevelAttributes& attributes) {
  if (GameMap* map = lastMap()) map->rotateSpeed = attributes.getFloat("speed");
}

void MapReader::readBackground(const LevelAttributes& attributes) {
  GameMap* map = lastMap();
  if (map == nullptr) return;
  // Stored without the colour bit, unlike segments and balls: backgroundColorForMap uses it
  // directly as a list index, and -1 selects the scheme's background.
  map->backgroundColorCode = attributes.getInt("color");
  map->centerColorCode = attributes.getInt("center");
}

void MapReader::readColorBall(const LevelAttributes& attributes) {
  if (GameMap* map = lastMap()) map->addColorBall(attributes.getInt("color") | kColorCodeBit);
}

void MapReader::readColorShell(const LevelAttributes& attributes) {
  auto* ring = newAutoreleased<GameMapRing>();
  ring->speed = attributes.getFloat("speed");
  openColorRing = ring;  // a ring still open is released and dropped
}

// The ring joins the map only here, once its segments are in, and marks the map with FlagColor.
// With no map read yet it is dropped.
void MapReader::closeColorShell() {
  if (!openColorRing) return;
  if (GameMap* map = lastMap()) {
    map->rings.push_back(openColorRing);
    map->flags |= FlagColor;
  }
  openColorRing = nullptr;
}

void MapReader::readLine(const LevelAttributes& attributes) {
  GameMap* map = lastMap();
  if (map == nullptr) return;
  auto* line = newAutoreleased<GameMapLine>();
  addBinSegments(*line, attributes);
  line->speed = attributes.getFloat("speed");
  line->position = attributes.getFloat("pos");
  map->lines.push_back(line);
}

void MapReader::readSeperator(const LevelAttributes& attributes) {
  GameWorld* world = getSelectedWorld();
  if (world == nullptr) return;
  world->addSeperator(attributes.getString("name"), attributes.getInt("value"), attributes.getInt("need"),
                      attributes.getInt("theme"), selectedCategory);
}

void MapReader::readPatch(const LevelAttributes& attributes) {
  // Order matters and repeated names stay: patchDoneList pairs entry j with legacy flag j + 1, so
  // the first name answers to flag 1.
  patchNames.push_back(attributes.getString("name"));
}

// The world copies the reader's current values, so global elements count only for worlds that
// follow them; selectWorld later copies them back.
void MapReader::readWorld(const LevelAttributes&) {
  auto* world = new GameWorld(this);
  world->autorelease();
  world->radialSpeed = radialSpeed;
  world->startRadius = startRadius;
  world->shellDistance = shellDistance;
  world->centerRadius = centerRadius;
  world->colorCodes = colorCodes;
  worlds.push_back(world);
  // Makes the new world the target of the maps and separators read next.
  selectedWorld = static_cast<int>(worlds.size()) - 1;
}

// Colours are numbered from 0 in the order they are appended; a component of 300 is stored as 300
// - 256 = 44.
void MapReader::readGlobalColor(const LevelAttributes& attributes) {
  // Each component modulo 256.
  addGColorCode({static_cast<std::uint8_t>(attributes.getInt("red")),
                 static_cast<std::uint8_t>(attributes.getInt("green")),
                 static_cast<std::uint8_t>(attributes.getInt("blue"))});
}

// A new world takes over the start radius, ring distance and centre radius; speed and width stay
// with the reader for all worlds.
void MapReader::readGlobalShell(const LevelAttributes& attributes) {
  shellSpeed = attributes.getFloat("speed");
  shellWidth = attributes.getInt("width");
  startRadius = attributes.getInt("startradius");
  shellDistance = attributes.getInt("shelldist");
  centerRadius = attributes.getInt("centerradius");
}

void MapReader::readGlobalBall(const LevelAttributes& attributes) {
  ballSpeed = attributes.getFloat("speed");
  ballRadius = attributes.getInt("radius");
  radialSpeed = attributes.getFloat("radialspeed");
}
