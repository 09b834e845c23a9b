// Selection of worlds and maps, moves between maps, ring spacing.
#include <string>
#include <vector>

#include "LevelTestSupport.h"

namespace {

using MapReaderNavigation = LevelTest;

/// `count` maps named prefix0, prefix1, ...
std::string mapElements(const std::string& prefix, int count) {
  std::string xml;
  for (int i = 0; i < count; ++i) xml += "<map name=\"" + prefix + std::to_string(i) + "\"/>\n";
  return xml;
}

// After reading, the reader still holds the second world's values. Selecting world 0 must
// therefore bring back the first set, with radial speed 1.5 and one colour, and selecting world 1
// must replace it again. The colour list is replaced and not appended to, or its size would reach
// 3.
TEST_F(MapReaderNavigation, SelectWorldCopiesTheWorldsValuesIn) {
  const auto reader = read(levelXml(R"(
    <global-shell speed="1" width="20" startradius="400" shelldist="50" centerradius="70"/>
    <global-ball speed="1" radius="10" radialspeed="1.5"/>
    <global-color red="1" green="1" blue="1"/>
    <world/>
    <global-shell speed="1" width="20" startradius="300" shelldist="40" centerradius="60"/>
    <global-ball speed="1" radius="10" radialspeed="3"/>
    <global-color red="2" green="2" blue="2"/>
    <world/>)"));
  reader->selectWorld(0);
  EXPECT_EQ(reader->selectedWorld, 0);
  EXPECT_EQ(reader->radialSpeed, 1.5f);
  EXPECT_EQ(reader->startRadius, 400);
  EXPECT_EQ(reader->shellDistance, 50);
  EXPECT_EQ(reader->centerRadius, 70);
  EXPECT_EQ(reader->colorCodes.size(), 1u);
  reader->selectWorld(1);
  EXPECT_EQ(reader->radialSpeed, 3.0f);
  EXPECT_EQ(reader->startRadius, 300);
  EXPECT_EQ(reader->shellDistance, 40);
  EXPECT_EQ(reader->centerRadius, 60);
  EXPECT_EQ(reader->colorCodes.size(), 2u);
}

TEST_F(MapReaderNavigation, SelectWorldWithABadIndexIsACallerError) {
  // This style starts the test program anew for the death check instead of carrying on from a
  // fork. The child has another process id, so its SetUp works on a folder of its own and leaves
  // this one alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto reader = read(levelXml("<world/>"));
  reader->selectWorld(0);
  // In a build without asserts the statement simply runs in this process, and the last check then
  // sees its effect on the selection.
  EXPECT_DEBUG_DEATH(reader->selectWorld(1), "no such world");
  EXPECT_DEBUG_DEATH(reader->selectWorld(-1), "no such world");
  EXPECT_EQ(reader->selectedWorld, 0);  // unchanged where the assert is off
}

// Position 7 is stored although the world has no maps: selectSubmap does not check its argument,
// and the lookups deal with a bad position later.
TEST_F(MapReaderNavigation, SettersStoreTheSelection) {
  const auto reader = read(levelXml("<world/>"));
  reader->selectDifficulty(Difficulty::hard);
  reader->selectSubmap(7);
  EXPECT_EQ(reader->selectedDifficulty, Difficulty::hard);
  EXPECT_EQ(reader->selectedSubmap, 7);
}

// A selection of world, mode and position with the global map index it should name, or -1 for
// none.
struct MapIdCase {
  int world;
  int mode;
  int position;
  int expected;
};

TEST_F(MapReaderNavigation, MapIDInWorldNamesTheSelectedMapOrNone) {
  const auto reader =
      read(levelXml("<world/><classic/>" + mapElements("c", 3) + "<termination/>" + mapElements("t", 2)));
  // The classic list is {0, 1, 2} and the termination list {3, 4}, so mode 1 at position 1 names
  // map 4. Mode 7 is no known mode and falls back to the classic list, giving map 1. Mode 16 is
  // known, but its list is empty, and a mode of -1 means nothing is selected.
  const MapIdCase cases[] = {
      {0, 0, 0, 0},   {0, 0, 2, 2},  {0, 0, 3, -1},  {0, 0, -5, -1}, {0, 1, 1, 4},
      {0, 1, 2, -1},  {0, 7, 1, 1},  {0, 16, 0, -1}, {-1, 0, 0, -1}, {0, -1, 0, -1},
      {0, 0, -1, -1}, {1, 0, 0, -1}, {99, 0, 0, -1},
  };
  for (const MapIdCase& c : cases) {
    // The fields are set directly because selectWorld asserts on indices such as -1 and 99.
    reader->selectedWorld = c.world;
    reader->selectedCategory = c.mode;
    reader->selectedSubmap = c.position;
    EXPECT_EQ(reader->mapIDInWorld(), c.expected) << c.world << " " << c.mode << " " << c.position;
  }
}

// Moving on from the last map still advances the position, from 9 to 10, one past the end. The
// caller gets -1, and mapIDInWorld names no map from then on.
TEST_F(MapReaderNavigation, NextMapStopsAtTheEndOfTheList) {
  const auto reader = read(levelXml("<world/><classic/>" + mapElements("c", 10)));
  reader->selectSubmap(8);
  EXPECT_EQ(reader->nextMapIDInWorld(), 9);
  EXPECT_EQ(reader->selectedSubmap, 9);
  EXPECT_EQ(reader->nextMapIDInWorld(), -1);
  EXPECT_EQ(reader->selectedSubmap, 10);
  EXPECT_EQ(reader->mapIDInWorld(), -1);
}

TEST_F(MapReaderNavigation, NextMapWithNothingSelectedOrNoSuchWorld) {
  const auto reader = read(levelXml("<world/><classic/>" + mapElements("c", 3)));
  // Each pass makes one of the three selections -1 and leaves the others valid, so each is shown
  // to stop the move by itself. The -1 must survive: stepping a position of -1 would otherwise
  // select the first map.
  for (int* field : {&reader->selectedWorld, &reader->selectedCategory, &reader->selectedSubmap}) {
    reader->selectedWorld = 0;
    reader->selectedCategory = 0;
    reader->selectedSubmap = 0;
    *field = -1;
    EXPECT_EQ(reader->nextMapIDInWorld(), -1);
    EXPECT_EQ(*field, -1);
  }
  // A world index past the list also stops the move before the position is changed.
  reader->selectedWorld = 4;
  reader->selectedCategory = 0;
  reader->selectedSubmap = 0;
  EXPECT_EQ(reader->nextMapIDInWorld(), -1);
  EXPECT_EQ(reader->selectedSubmap, 0);
}

// How many maps are done and where the player stands, with the result of the move and the position
// it leaves behind.
struct GateCase {
  int done;
  int position;
  int expected;  // global index, or -1
  int positionAfter;
};

// A separator blocks the move when the next position is at or past its value and fewer maps are
// done than it needs. With value 5 and need 4, going from 4 to 5 fails with 3 done and works with
// 4. A blocked move keeps the old position, unlike the move off the end of the list, which goes to
// 10.
TEST_F(MapReaderNavigation, NextMapWaitsInFrontOfALockedSeperator) {
  const GateCase cases[] = {
      {3, 4, -1, 4},   // position 5 is behind (value 5, need 4) and only 3 are done
      {4, 4, 5, 5},    // enough done
      {0, 1, 2, 2},    // the next position is before the separator
      {0, 5, -1, 5},   // behind the separator already: still gated for every later position
      {9, 9, -1, 10},  // the end of the list
  };
  int run = 0;
  for (const GateCase& c : cases) {
    // Fresh names for every case: progress is stored by name.
    const auto reader =
        read(levelXml(R"(<world/><classic/><seperator name="s" value="5" need="4" theme="1"/>)" +
                      mapElements("run" + std::to_string(run++) + "-", 10)));
    for (int i = 0; i < c.done; ++i) reader->maps[static_cast<std::size_t>(i)]->done();
    reader->selectSubmap(c.position);
    EXPECT_EQ(reader->nextMapIDInWorld(), c.expected) << c.done << " done, at " << c.position;
    EXPECT_EQ(reader->selectedSubmap, c.positionAfter) << c.done << " done, at " << c.position;
  }
}

// Map 3 is the first termination map, so finishing it adds nothing to the classic count and the
// separator stays shut. Map 2 is classic and brings the count to the needed 1, although it lies
// behind the separator itself.
TEST_F(MapReaderNavigation, DoneMapsOfOtherModesDoNotUnlock) {
  const auto reader =
      read(levelXml(R"(<world/><classic/><seperator name="s" value="1" need="1" theme="1"/>)" +
                    mapElements("c", 3) + "<termination/>" + mapElements("t", 2)));
  reader->maps[3]->done();
  reader->selectedCategory = GameMode::classic;
  reader->selectSubmap(0);
  EXPECT_EQ(reader->nextMapIDInWorld(), -1);
  reader->maps[2]->done();
  EXPECT_EQ(reader->nextMapIDInWorld(), 1);
}

// The separator asks for 9 done maps and none is done, yet the move to position 1 succeeds,
// because separators do not gate the expert modes. The second move fails only because the list has
// two maps.
TEST_F(MapReaderNavigation, ExpertModesStopOnlyAtTheEnd) {
  const auto reader = read(levelXml(
      R"(<world/><classicExpert/><seperator name="s" value="1" need="9" theme="1"/>)" + mapElements("x", 2)));
  reader->selectedCategory = GameMode::classicExpert;
  reader->selectSubmap(0);
  EXPECT_EQ(reader->nextMapIDInWorld(), 1);
  EXPECT_EQ(reader->nextMapIDInWorld(), -1);
}

TEST_F(MapReaderNavigation, WorldListQueriesReturnCopies) {
  const auto reader =
      read(levelXml(R"(<world/><classic/><seperator name="s" value="1" need="1" theme="1"/>)" +
                    mapElements("c", 2) + "<goRound/>" + mapElements("g", 1)));
  // Drains references still waiting in the pool, so that the counts below show the real owners
  // alone.
  engine::AutoreleasePool::instance().drain();
  const GameWorld& world = *reader->worlds[0];
  // The unknown mode 7 gives the classic list here too, whereas mode 19 is a real expert mode
  // without maps and gives an empty one.
  EXPECT_EQ(world.getMapsByCategory(7), (std::vector<int>{0, 1}));
  EXPECT_EQ(world.getMapsByCategory(3), (std::vector<int>{2}));
  EXPECT_TRUE(world.getMapsByCategory(19).empty());
  EXPECT_TRUE(world.getSeperators(17).empty());
  EXPECT_TRUE(world.getSeperators(-1).empty());
  RefList<CategorySeperator> copy = world.getSeperators(0);
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_EQ(copy[0]->referenceCount(), 2u);  // the world's list and the copy
  // Emptying the copy drops its reference and leaves the world's own list as it was.
  copy.clear();
  EXPECT_EQ(world.categorySeperators[0][0]->referenceCount(), 1u);
}

TEST_F(MapReaderNavigation, CountDoneCountsThroughTheMaps) {
  const auto reader = read(levelXml("<world/><classic/>" + mapElements("c", 4) + "<goRound/>"));
  const GameWorld& world = *reader->worlds[0];
  EXPECT_EQ(world.countDoneForCategory(GameMode::goRound), 0);
  reader->maps[1]->done();
  reader->maps[3]->done();
  EXPECT_EQ(world.countDoneForCategory(GameMode::classic), 2);
  // Repeated indices count each time: map 1 is done and listed twice, map 0 is not done, so the
  // result is 2.
  EXPECT_EQ(world.countDoneForMaps({1, 1, 0}), 2);
  EXPECT_EQ(world.countDoneForMaps({-1, 4, 1000}), 0);  // indices naming no map
}

struct ShellDistanceCase {
  int distance;
  int rings;
  bool goRound;
  int expected;
};

// Up to 5 rings, or 3 on a goRound map, the base distance stands. Beyond that it is scaled by
// 5/rings or 3/rings and cut to a whole number: 8 rings at 60 give 37.5, so 37, or 22.5, so 22 on
// a goRound map.
TEST_F(MapReaderNavigation, ShellDistanceSqueezesManyRings) {
  const ShellDistanceCase cases[] = {
      {50, 5, false, 50}, {50, 6, false, 41},  // 5/6 x 50 = 41.67
      {50, 4, true, 37},                       // 3/4 x 50 = 37.5
      {50, 3, true, 50},  {60, 8, false, 37}, {60, 8, true, 22},
      {60, 0, false, 60}, {60, 1, true, 60},  {-50, 6, false, -41},  // toward zero
      {50, 7, false, 35},                                            // 5/7 x 50 = 35.71
  };
  for (const ShellDistanceCase& c : cases) {
    std::string shells;
    for (int i = 0; i < c.rings; ++i) shells += R"(<shell bin="1" speed="1"/>)";
    // The ringless map in front would give the unscaled distance, so a squeezed result shows that
    // currentMapIndex was followed to the second map. The shells come last and thus belong to that
    // one.
    const auto reader = read(levelXml("<global-shell shelldist=\"" + std::to_string(c.distance) + "\"/>" +
                                      "<map name=\"other\" flags=\"a\"/>" + "<map name=\"m\" flags=\"" +
                                      (c.goRound ? "a" : "t") + "\"/>" + shells));
    reader->currentMapIndex = 1;
    EXPECT_EQ(reader->getShellDistance(), c.expected) << c.distance << " " << c.rings << " " << c.goRound;
  }
}

TEST_F(MapReaderNavigation, ShellDistanceWithoutAMapIsTheBaseDistance) {
  const auto reader = read(levelXml(R"(<global-shell shelldist="45"/>)"));
  for (const int index : {0, -1, 5}) {
    reader->currentMapIndex = index;
    EXPECT_EQ(reader->getShellDistance(), 45);
  }
}

}  // namespace
