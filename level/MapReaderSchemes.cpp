// Colour schemes and the colours of segment codes.
#include <cstddef>

#include "level/MapReader.h"
#include "level/ShellCodes.h"

const ColorScheme& MapReader::schemeAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= schemes.size()) return schemes.front();
  return schemes[static_cast<std::size_t>(index)];
}

int MapReader::seperatorTheme(int mode, int level) const {
  const GameWorld* world = getSelectedWorld();
  if (world == nullptr) return 0;
  const RefList<CategorySeperator> seperators = world->getSeperators(mode);
  // The last separator standing before the level: scanned in list order, the
  // first whose value is below the level and whose successor's is not.
  for (std::size_t i = 0; i < seperators.size(); ++i) {
    const bool last = i + 1 == seperators.size();
    if (seperators[i]->value < level && (last || seperators[i + 1]->value >= level))
      return seperators[i]->theme;
  }
  return 0;
}

int MapReader::getCurrentShemeID(int level) const {
  const int mode = selectedCategory;
  int index = 0;
  if (mode >= GameMode::classicExpert && mode <= GameMode::goRoundExpert) {
    index = 8 + (mode - GameMode::classicExpert);
  } else if (GameMode::isNormal(mode)) {
    index = seperatorTheme(mode, level);
  }
  // A theme outside the table is a level-file error: record 0 paints it.
  if (index < 0 || static_cast<std::size_t>(index) >= schemes.size()) return 0;
  return index;
}

ColorScheme MapReader::getShemeForLevel(int level) const {
  return schemeAt(getCurrentShemeID(level));
}

bool MapReader::useLightRatingBox() const {
  // The 0-based position, not the level number: on the first map behind a
  // separator this is the previous section's scheme.
  const auto id = static_cast<unsigned>(getCurrentShemeID(selectedSubmap));
  // Light for 3, 5 to 11 and above 12.
  constexpr unsigned kLightIds = 0xFE8;
  return id > 12 || ((kLightIds >> id) & 1u) != 0;
}

const ColorScheme& MapReader::currentScheme() const {
  return schemeAt(getCurrentShemeID(selectedSubmap + 1));
}

engine::Color3B MapReader::colorForCode(int code) const {
  const ColorScheme& scheme = currentScheme();
  if (isColorCode(code)) {
    const int entry = code - kColorCodeBit;
    if (entry < 0 || static_cast<std::size_t>(entry) >= colorCodes.size()) return scheme.shellType1;
    return colorCodes[static_cast<std::size_t>(entry)];
  }
  if (code == kBreakableCode) return scheme.shellType0;
  if (code == kDoubleCode) return scheme.shellType2;
  return scheme.shellType1;
}

engine::Color3B MapReader::backgroundColorForMap(int globalIndex) const {
  const GameMap* map = mapAt(globalIndex);
  const ColorScheme& scheme = currentScheme();
  if (map == nullptr || map->backgroundColorCode == -1) return scheme.background;
  const int entry = map->backgroundColorCode;
  if (entry < 0 || static_cast<std::size_t>(entry) >= colorCodes.size()) return scheme.shellType1;
  return colorCodes[static_cast<std::size_t>(entry)];
}
