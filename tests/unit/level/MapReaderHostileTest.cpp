// A level file full of numbers that name nothing: every lookup stays in its tables.
#include <climits>
#include <string>

#include "LevelTestSupport.h"
#include "engine/platform/FileUtils.h"

namespace {

using MapReaderHostile = LevelTest;

TEST_F(MapReaderHostile, LookupsOnAHostileFileStayInBounds) {
  engine::FileUtils::instance().setSearchPaths({std::string(YULOX_TEST_DATA_DIR) + "/levels"});
  const engine::RefPtr<MapReader> reader = MapReader::create("hostile.xml");
  ASSERT_TRUE(reader);
  MapReader::resetInstance(reader.get());
  reader->selectWorld(0);
  const ColorScheme& record0 = ColorScheme::builtinSchemes()[0];

  // Themes 99 and -7: record 0 for every level.
  for (const int level : {-5, 0, 1, 3, 4, 100, INT_MAX}) {
    EXPECT_EQ(reader->getShemeForLevel(level), record0) << level;
  }
  // Colour codes 200, -1, -136 and the rest: the code 1 colour.
  const GameMap& h1 = *reader->maps[0];
  for (const int code : h1.colorBalls) EXPECT_EQ(reader->colorForCode(code), record0.shellType1) << code;
  for (const auto& segment : h1.rings[0]->colorSegments) {
    EXPECT_EQ(GameMapRing::getSegmentColorForCode(segment->colorCode), engine::Color4F(record0.shellType1));
  }
  // Backgrounds 50 and -7: the code 1 colour.
  EXPECT_EQ(reader->backgroundColorForMap(0), record0.shellType1);
  EXPECT_EQ(reader->backgroundColorForMap(1), record0.shellType1);

  // Selections that name nothing.
  for (const int position : {INT_MIN, -2, 2, 3, INT_MAX - 1}) {
    reader->selectSubmap(position);
    EXPECT_EQ(reader->mapIDInWorld(), -1) << position;
    EXPECT_FALSE(reader->useLightRatingBox()) << position;  // both themes fall back to record 0
  }
  reader->selectSubmap(0);
  EXPECT_EQ(reader->nextMapIDInWorld(), 1);  // separators of value -4 and 3 need nothing done
  for (const int index : {INT_MIN, -1, 2, INT_MAX}) {
    reader->currentMapIndex = index;
    EXPECT_EQ(reader->getShellDistance(), reader->shellDistance);
    EXPECT_EQ(reader->backgroundColorForMap(index),
              reader->getShemeForLevel(reader->selectedSubmap + 1).background);
  }
  reader->selectedWorld = 5;
  EXPECT_EQ(reader->mapIDInWorld(), -1);
  EXPECT_EQ(reader->nextMapIDInWorld(), -1);
  EXPECT_EQ(reader->getCurrentShemeID(1), 0);
}

}  // namespace
