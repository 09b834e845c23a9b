// How the level file reader turns elements into the model.
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/platform/FileUtils.h"

namespace {

using MapReaderReading = LevelTest;

// A flags attribute and the bits it should give.
struct FlagsCase {
  const char* letters;
  std::uint32_t expected;
};

// Each letter sets its own bit, so order and repetition do not matter: the second r in "tarr"
// changes nothing. All five letters together give 0x3E, which leaves bit 0 without a letter.
TEST_F(MapReaderReading, FlagsComeFromTheirLettersOnly) {
  const FlagsCase cases[] = {
      {"tarr", FlagTermination | FlagGoRound | FlagRevert},  // 0x26
      {"r", FlagRevert},
      {"t", FlagTermination},
      {"e", FlagExpansion},
      {"c", FlagColor},
      {"a", FlagGoRound},
      {"ecrta", 0x3E},
      {"xyz RTAEC 123", 0},  // only the five lower-case letters count
      {"", 0},
  };
  for (const FlagsCase& c : cases) {
    EXPECT_EQ(GameMap::flagsFromLetters(c.letters), c.expected) << c.letters;
  }
  // The same conversion through a file. The letters b, d, f and g lie next to the valid ones and
  // set nothing.
  const auto reader = read(levelXml(R"(<map name="a" flags="tarr"/><map name="b" flags="bdfg"/>)"));
  EXPECT_EQ(reader->maps[0]->flags, 0x26u);
  EXPECT_EQ(reader->maps[1]->flags, 0u);
}

// These defaults hold while no child element has touched the map. The -1 values mean "not set":
// for the colour codes that no background was given, for doneState that the store has not been
// asked. globalIndex is the map's place in the reader's list across all worlds.
TEST_F(MapReaderReading, AMapHasTheInitialValuesAndItsPosition) {
  const auto reader = read(levelXml(R"(<map name="first"/><map name=" second "/>)"));
  ASSERT_EQ(reader->maps.size(), 2u);
  const GameMap& map = *reader->maps[1];
  EXPECT_EQ(map.globalIndex, 1);
  EXPECT_EQ(map.name, " second ");  // verbatim
  EXPECT_EQ(map.doneState, -1);
  EXPECT_EQ(map.rotateSpeed, 1.0f);
  EXPECT_EQ(map.backgroundColorCode, -1);
  EXPECT_EQ(map.centerColorCode, -1);
  EXPECT_EQ(map.flags, 0u);
  EXPECT_TRUE(map.rings.empty());
  EXPECT_TRUE(map.lines.empty());
  EXPECT_TRUE(map.colorBalls.empty());
  EXPECT_EQ(reader->maps[0]->globalIndex, 0);
}

// Elements such as shell and line are siblings of map, not nested in it, so the reader applies
// them to the map it added last. Map a stays untouched, since b has already followed. Each bin
// character becomes one segment code, as in "201" giving 2, 0, 1.
TEST_F(MapReaderReading, MapChildrenActOnTheLastMap) {
  const auto reader = read(levelXml(R"(
    <map name="a"/>
    <map name="b"/>
    <rotate speed="-2.5"/>
    <background color="3" center="1"/>
    <shell bin="0120" speed="0.25"/>
    <shell bin="1" speed="-1"/>
    <line bin="201" speed="3" pos="0.75"/>
    <cball color="2"/>
    <cball color="65"/>)"));
  const GameMap& a = *reader->maps[0];
  const GameMap& b = *reader->maps[1];
  EXPECT_TRUE(a.rings.empty());
  EXPECT_EQ(a.rotateSpeed, 1.0f);
  EXPECT_EQ(b.rotateSpeed, -2.5f);
  EXPECT_EQ(b.backgroundColorCode, 3);
  EXPECT_EQ(b.centerColorCode, 1);
  ASSERT_EQ(b.rings.size(), 2u);
  EXPECT_EQ(b.rings[0]->segments, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(b.rings[0]->speed, 0.25f);
  EXPECT_EQ(b.rings[1]->segments, (std::vector<int>{1}));
  EXPECT_EQ(b.rings[1]->speed, -1.0f);
  ASSERT_EQ(b.lines.size(), 1u);
  EXPECT_EQ(b.lines[0]->segments, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(b.lines[0]->speed, 3.0f);
  EXPECT_EQ(b.lines[0]->position, 0.75f);
  // Ball codes are stored with bit 0x40 set: 2 becomes 66, while 65 has the bit already and stays
  // as it is.
  EXPECT_EQ(b.colorBalls, (std::vector<int>{66, 65}));  // bit 0x40 set
}

// Every character has the code of '0' taken away without a range check, so 'a' gives 97 - 48 = 49
// and '/' gives -1. Code using the segments has to cope with values other than 0, 1 and 2.
TEST_F(MapReaderReading, BinCharactersAreCodesMinusZeroUnchecked) {
  const auto reader = read(levelXml(R"(<map name="a"/><shell bin="09a/" speed="1"/>)"));
  EXPECT_EQ(reader->maps[0]->rings[0]->segments, (std::vector<int>{0, 9, 'a' - '0', '/' - '0'}));
}

// Ignored means dropped, not saved up for the next map. The flags stay 0 as well, so the early
// cshell does not mark the later map as a colour map, and no ring is left open.
TEST_F(MapReaderReading, MapChildrenBeforeAnyMapAreIgnored) {
  const auto reader = read(levelXml(R"(
    <shell bin="012" speed="1"/>
    <rotate speed="3"/>
    <background color="1" center="1"/>
    <cball color="1"/>
    <line bin="11" speed="1" pos="0"/>
    <cshell speed="1"><segment size="1" color="1"/></cshell>
    <map name="a"/>)"));
  const GameMap& map = *reader->maps[0];
  EXPECT_TRUE(map.rings.empty());
  EXPECT_TRUE(map.lines.empty());
  EXPECT_TRUE(map.colorBalls.empty());
  EXPECT_EQ(map.rotateSpeed, 1.0f);
  EXPECT_EQ(map.backgroundColorCode, -1);
  EXPECT_EQ(map.flags, 0u);
  EXPECT_FALSE(reader->openColorRing);
}

// An element writes all its values each time, and one without its attribute is written as 0. The
// second global-shell thus wipes width and distances instead of keeping the earlier ones. A shell
// without a bin still adds a ring, with no segments.
TEST_F(MapReaderReading, AbsentAttributesOverwriteWithZero) {
  const auto reader = read(levelXml(R"(
    <global-shell speed="2" width="30" startradius="400" shelldist="50" centerradius="80"/>
    <global-shell speed="3"/>
    <map name="a"/>
    <rotate/>
    <background color="4"/>
    <shell/>)"));
  EXPECT_EQ(reader->shellSpeed, 3.0f);
  EXPECT_EQ(reader->shellWidth, 0);
  EXPECT_EQ(reader->startRadius, 0);
  EXPECT_EQ(reader->shellDistance, 0);
  EXPECT_EQ(reader->centerRadius, 0);
  const GameMap& map = *reader->maps[0];
  EXPECT_EQ(map.rotateSpeed, 0.0f);
  EXPECT_EQ(map.backgroundColorCode, 4);
  EXPECT_EQ(map.centerColorCode, 0);  // absent gives 0, not -1
  ASSERT_EQ(map.rings.size(), 1u);
  EXPECT_TRUE(map.rings[0]->segments.empty());
}

// Colours are appended one per element, and each channel keeps only its low eight bits: 256
// becomes 0, -1 becomes 255 and 511 becomes 255.
TEST_F(MapReaderReading, GlobalsSetTheTuningValues) {
  const auto reader = read(levelXml(R"(
    <global-shell speed="0.5" width="28" startradius="420" shelldist="55" centerradius="90"/>
    <global-ball speed="1.25" radius="14" radialspeed="2.5"/>
    <global-color red="1" green="2" blue="3"/>
    <global-color red="256" green="-1" blue="511"/>)"));
  EXPECT_EQ(reader->shellSpeed, 0.5f);
  EXPECT_EQ(reader->shellWidth, 28);
  EXPECT_EQ(reader->startRadius, 420);
  EXPECT_EQ(reader->shellDistance, 55);
  EXPECT_EQ(reader->centerRadius, 90);
  EXPECT_EQ(reader->ballSpeed, 1.25f);
  EXPECT_EQ(reader->ballRadius, 14);
  EXPECT_EQ(reader->radialSpeed, 2.5f);
  ASSERT_EQ(reader->colorCodes.size(), 2u);
  EXPECT_EQ(reader->colorCodes[0], (engine::Color3B{1, 2, 3}));
  EXPECT_EQ(reader->colorCodes[1], (engine::Color3B{0, 255, 255}));  // modulo 256
}

// Names are compared in full and with their case, so "Map" and "maps" add nothing. An unknown
// element is passed over, but its children are handled as if they stood outside it. That holds for
// a second root element inside the first, too.
TEST_F(MapReaderReading, ElementNamesAreExactAndUnknownElementsKeepTheirChildren) {
  const auto reader = read(levelXml(R"(
    <Map name="upper"/>
    <maps name="plural"/>
    <group><map name="nested"/><anything><shell bin="1" speed="1"/></anything></group>
    <levels><world/></levels>)"));
  ASSERT_EQ(reader->maps.size(), 1u);
  EXPECT_EQ(reader->maps[0]->name, "nested");
  EXPECT_EQ(reader->maps[0]->rings.size(), 1u);
  EXPECT_EQ(reader->worlds.size(), 1u);
}

// Indices count every map in the file: the loose one is 0, so the classic list starts at 1. Mode
// elements stay in force until the next one, and the selection left after reading is simply the
// last mode and difficulty met.
TEST_F(MapReaderReading, ModesSortTheMapsOfAWorld) {
  const auto reader = read(levelXml(R"(
    <map name="loose"/>
    <world/>
    <classic/><easy/>
    <map name="c0"/><map name="c1"/>
    <termination/><hard/>
    <map name="t0"/>
    <goRoundExpert/>
    <map name="g0"/>)"));
  ASSERT_EQ(reader->worlds.size(), 1u);
  const GameWorld& world = *reader->worlds[0];
  EXPECT_EQ(world.categoryMaps[0], (std::vector<int>{1, 2}));
  EXPECT_EQ(world.categoryMaps[1], (std::vector<int>{3}));
  EXPECT_EQ(world.categoryMaps[7], (std::vector<int>{4}));
  // The map before the world is in `maps` but in no world's list.
  EXPECT_EQ(reader->maps[0]->name, "loose");
  // Looks through all the lists, since a map read before any world must not end up in the first
  // world later.
  for (const std::vector<int>& list : world.categoryMaps) {
    for (const int index : list) EXPECT_NE(index, 0);
  }
  EXPECT_EQ(reader->selectedDifficulty, Difficulty::hard);
  EXPECT_EQ(reader->selectedCategory, GameMode::goRoundExpert);
}

// A mode element, the mode number it selects and the index of the list its maps go to.
struct ModeElementCase {
  const char* element;
  int mode;
  std::size_t list;
};

// Normal modes 0 to 3 use the list of the same index. Expert modes start at 16 and use the four
// lists after those, so mode 18 goes to list 18 - 16 + 4 = 6.
TEST_F(MapReaderReading, EveryModeElementHasItsList) {
  const ModeElementCase cases[] = {
      {"classic", 0, 0},          {"termination", 1, 1},    {"expansion", 2, 2},
      {"goRound", 3, 3},          {"classicExpert", 16, 4}, {"terminationExpert", 17, 5},
      {"expansionExpert", 18, 6}, {"goRoundExpert", 19, 7},
  };
  for (const ModeElementCase& c : cases) {
    const auto reader = read(levelXml(std::string("<world/><") + c.element + "/><map name=\"m\"/>"));
    EXPECT_EQ(reader->selectedCategory, c.mode) << c.element;
    EXPECT_EQ(reader->worlds[0]->categoryMaps[c.list], (std::vector<int>{0})) << c.element;
  }
}

// The place of a name in the array is its expected difficulty number. The map still lands in list
// 1, which shows that a difficulty element leaves the chosen mode alone.
TEST_F(MapReaderReading, DifficultyElementsOnlySetTheDifficulty) {
  const char* elements[] = {"easy", "normal", "hard"};
  for (int difficulty = 0; difficulty < 3; ++difficulty) {
    const auto reader =
        read(levelXml(std::string("<world/><termination/><") + elements[difficulty] + "/><map name=\"m\"/>"));
    EXPECT_EQ(reader->selectedDifficulty, difficulty);
    EXPECT_EQ(reader->worlds[0]->categoryMaps[1], (std::vector<int>{0}));
  }
}

// Mode 7 falls between the normal modes and the expert ones, and -1 lies below both. No file
// element can select them, so the test sets the field and calls startElement itself. A null
// attribute list is accepted and gives a map without attributes.
TEST_F(MapReaderReading, AModeOutsideTheTableGoesToClassic) {
  const auto reader = read(levelXml(R"(<world/><map name="m"/>)"));
  reader->selectedCategory = 7;
  reader->startElement("map", nullptr);
  reader->selectedCategory = -1;
  reader->startElement("map", nullptr);
  EXPECT_EQ(reader->worlds[0]->categoryMaps[0], (std::vector<int>{0, 1, 2}));
}

// A world takes a copy of the globals when its element is met, so what follows changes only later
// worlds. The colour list keeps growing across the file: the first world has one colour, the
// second has that one and its own.
TEST_F(MapReaderReading, WorldsCopyTheGlobalsOfTheirMoment) {
  const auto reader = read(levelXml(R"(
    <global-shell speed="1" width="20" startradius="400" shelldist="50" centerradius="70"/>
    <global-ball speed="1" radius="10" radialspeed="1.5"/>
    <global-color red="10" green="20" blue="30"/>
    <classic/><normal/>
    <world/>
    <global-ball speed="1" radius="10" radialspeed="3"/>
    <global-shell speed="2" width="25" startradius="300" shelldist="40" centerradius="60"/>
    <global-color red="40" green="50" blue="60"/>
    <world/>)"));
  ASSERT_EQ(reader->worlds.size(), 2u);
  const GameWorld& first = *reader->worlds[0];
  const GameWorld& second = *reader->worlds[1];
  EXPECT_EQ(first.radialSpeed, 1.5f);
  EXPECT_EQ(first.startRadius, 400);
  EXPECT_EQ(first.shellDistance, 50);
  EXPECT_EQ(first.centerRadius, 70);
  EXPECT_EQ(first.colorCodes, (std::vector<engine::Color3B>{{10, 20, 30}}));
  EXPECT_EQ(second.radialSpeed, 3.0f);
  EXPECT_EQ(second.startRadius, 300);
  EXPECT_EQ(second.shellDistance, 40);
  EXPECT_EQ(second.centerRadius, 60);
  EXPECT_EQ(second.colorCodes, (std::vector<engine::Color3B>{{10, 20, 30}, {40, 50, 60}}));
  // A world resets neither mode nor difficulty.
  EXPECT_EQ(reader->selectedWorld, 1);
  EXPECT_EQ(reader->selectedCategory, GameMode::classic);
  EXPECT_EQ(reader->selectedDifficulty, Difficulty::normal);
}

// The separator in front of the world belongs to no list, so "Start" is the first classic one. The
// one under classicExpert is dropped and does not slip into the classic list, which keeps its size
// of 2.
TEST_F(MapReaderReading, SeperatorsJoinTheListOfTheirNormalMode) {
  const auto reader = read(levelXml(R"(
    <seperator name="early" value="0" need="0" theme="1"/>
    <world/>
    <classic/>
    <seperator name="Start" value="0" need="0" theme="2"/>
    <seperator name="More" value="10" need="7" theme="5"/>
    <goRound/>
    <seperator name="Round" value="3" need="1" theme="4"/>
    <classicExpert/>
    <seperator name="Expert" value="1" need="1" theme="9"/>)"));
  const GameWorld& world = *reader->worlds[0];
  ASSERT_EQ(world.categorySeperators[0].size(), 2u);
  const CategorySeperator& more = *world.categorySeperators[0][1];
  EXPECT_EQ(more.name, "More");
  EXPECT_EQ(more.value, 10);
  EXPECT_EQ(more.need, 7);
  EXPECT_EQ(more.theme, 5);
  ASSERT_EQ(world.categorySeperators[3].size(), 1u);
  EXPECT_EQ(world.categorySeperators[3][0]->name, "Round");
  EXPECT_TRUE(world.categorySeperators[1].empty());
  EXPECT_TRUE(world.categorySeperators[2].empty());
  EXPECT_TRUE(world.getSeperators(GameMode::classicExpert).empty());
}

// Value, need and theme are all whole numbers in a row, so swapped arguments would compile
// unnoticed. Three different numbers pin down the order.
TEST_F(MapReaderReading, SeperatorCreateTakesValueNeedTheme) {
  const engine::RefPtr<CategorySeperator> seperator = CategorySeperator::create("s", 3, 10, 2);
  EXPECT_EQ(seperator->name, "s");
  EXPECT_EQ(seperator->value, 3);
  EXPECT_EQ(seperator->theme, 2);
  EXPECT_EQ(seperator->need, 10);
}

// A cshell start opens a ring, its segments collect in openColorRing, and the end hands the ring
// to the map and clears the pointer. The map gains FlagColor next to the flags from its letters.
// Segment codes get bit 0x40 like ball codes, so 1 becomes 65 and 66 stays.
TEST_F(MapReaderReading, ColorShellBecomesARingWhenItEnds) {
  const auto reader = read(levelXml(R"(
    <map name="a" flags="t"/>
    <cshell speed="0.5">
      <segment size="3" color="1"/>
      <segment size="1" color="66"/>
    </cshell>
    <cshell speed="2"></cshell>)"));
  const GameMap& map = *reader->maps[0];
  EXPECT_EQ(map.flags, FlagTermination | FlagColor);
  ASSERT_EQ(map.rings.size(), 2u);
  const GameMapRing& ring = *map.rings[0];
  EXPECT_EQ(ring.speed, 0.5f);
  EXPECT_TRUE(ring.segments.empty());
  ASSERT_EQ(ring.colorSegments.size(), 2u);
  EXPECT_EQ(ring.colorSegments[0]->size, 3);
  EXPECT_EQ(ring.colorSegments[0]->colorCode, 65);
  EXPECT_EQ(ring.colorSegments[1]->colorCode, 66);
  // A colour ring without segments still joins the map.
  EXPECT_TRUE(map.rings[1]->colorSegments.empty());
  EXPECT_EQ(map.rings[1]->speed, 2.0f);
  EXPECT_FALSE(reader->openColorRing);
}

// Neither the segment before the ring nor the one after its end is added, so the ring keeps just
// the one of size 2. The last segment would join it if the end left the ring open.
TEST_F(MapReaderReading, SegmentsOutsideAColorShellAreIgnored) {
  const auto reader = read(levelXml(R"(
    <map name="a"/>
    <segment size="1" color="1"/>
    <cshell speed="1"><segment size="2" color="2"/></cshell>
    <segment size="3" color="3"/>)"));
  const GameMap& map = *reader->maps[0];
  ASSERT_EQ(map.rings.size(), 1u);
  ASSERT_EQ(map.rings[0]->colorSegments.size(), 1u);
  EXPECT_EQ(map.rings[0]->colorSegments[0]->size, 2);
}

// A plain shell joins the map when it starts, so its end has nothing to do. An end of cshell
// without an open ring must add neither a ring nor FlagColor.
TEST_F(MapReaderReading, AnEndWithoutAnOpenRingIsIgnored) {
  const auto reader = read(levelXml(R"(<map name="a"/><shell bin="1" speed="1"/>)"));
  reader->endElement("cshell");
  reader->endElement("shell");
  EXPECT_EQ(reader->maps[0]->rings.size(), 1u);
  EXPECT_EQ(reader->maps[0]->flags, 0u);
}

TEST_F(MapReaderReading, ANestedColorShellDropsTheOpenRing) {
  const auto reader = read(levelXml(R"(
    <map name="a"/>
    <cshell speed="1">
      <segment size="1" color="1"/>
      <cshell speed="2"><segment size="2" color="2"/></cshell>
      <segment size="3" color="3"/>
    </cshell>)"));
  // The inner start replaced the outer ring; the inner end closed it; the
  // outer end then finds no open ring.
  const GameMap& map = *reader->maps[0];
  // Of the three segments only the inner one is left. The first was lost with the outer ring, and
  // the one of size 3 came when no ring was open.
  ASSERT_EQ(map.rings.size(), 1u);
  EXPECT_EQ(map.rings[0]->speed, 2.0f);
  ASSERT_EQ(map.rings[0]->colorSegments.size(), 1u);
  EXPECT_EQ(map.rings[0]->colorSegments[0]->size, 2);
}

TEST_F(MapReaderReading, TheFirstOfARepeatedAttributeWins) {
  // The XML reader refuses repeated attributes in a file, so the delegate is
  // handed them directly.
  const auto reader = read(levelXml(R"(<map name="a"/>)"));
  // Attributes come as one flat array of names and values in turn, closed by a null pointer, the
  // form the XML reader hands to its delegate.
  const char* attributes[] = {"bin", "12", "speed", "0.5", "bin", "00", "speed", "9", nullptr};
  reader->startElement("shell", attributes);
  const char* names[] = {"name", "first", "name", "second", nullptr};
  reader->startElement("map", names);
  ASSERT_EQ(reader->maps[0]->rings.size(), 1u);
  EXPECT_EQ(reader->maps[0]->rings[0]->segments, (std::vector<int>{1, 2}));
  EXPECT_EQ(reader->maps[0]->rings[0]->speed, 0.5f);
  EXPECT_EQ(reader->maps[1]->name, "first");
}

// The names keep the file's order, as the legacy flags refer to them by place. A patch without a
// name is therefore listed as an empty string and not skipped, or the names behind it would move
// up. A second parse adds to the list instead of replacing it.
TEST_F(MapReaderReading, PatchNamesAreListedAndEveryParseTurnsSoundOn) {
  const auto reader = read(levelXml(R"(<patch name="b"/><patch name="a"/><patch/>)"));
  EXPECT_EQ(reader->patchNames, (std::vector<std::string>{"b", "a", ""}));
  reader->soundOn = false;
  writeFile("patch.xml", levelXml(R"(<patch name="c"/>)"));
  EXPECT_TRUE(reader->parseXMLFile("patch.xml"));
  EXPECT_TRUE(reader->soundOn);
  EXPECT_EQ(reader->patchNames, (std::vector<std::string>{"b", "a", "", "c"}));
}

// Reading has left world 1, the goRound mode and radial speed 4 behind. The other fields are
// spoilt by hand, so that every value checked below must come from initGame itself.
TEST_F(MapReaderReading, InitGameSetsTheTablesAndTheSelection) {
  const auto reader = read(levelXml(R"(<global-ball speed="1" radius="1" radialspeed="4"/><world/><world/>
                                       <goRound/>)"));
  reader->currentMapIndex = 5;
  reader->schemes.clear();
  reader->initGame();
  EXPECT_EQ(reader->schemes.size(), 16u);
  EXPECT_EQ(reader->schemes[15], ColorScheme::builtinSchemes()[15]);
  EXPECT_EQ(reader->menuColors, ColorScheme::builtinMenuColors());
  EXPECT_EQ(reader->currentMapIndex, 0);
  EXPECT_EQ(reader->radialSpeed, 1.0f);
  EXPECT_EQ(reader->selectedWorld, 0);
  EXPECT_EQ(reader->selectedCategory, GameMode::classic);
}

// create gives null for a missing file as well as for malformed XML. To get at the error position
// a reader is needed, so the second part parses into an empty one.
TEST_F(MapReaderReading, MissingOrBrokenFilesGiveNoReader) {
  EXPECT_EQ(MapReader::create("absent.xml"), nullptr);
  writeFile("broken.xml", "<levels><map name=\"a\">\n<shell bin=\"1\"</levels>");
  EXPECT_EQ(MapReader::create("broken.xml"), nullptr);

  const engine::RefPtr<MapReader> reader = MapReader::createEmpty();
  EXPECT_FALSE(reader->parseXMLFile("broken.xml"));
  EXPECT_EQ(reader->getParseError().line, 2);
  EXPECT_GT(reader->getParseError().column, 0);
  EXPECT_FALSE(reader->parseXMLFile("../escape.xml"));
  // The path leading out of the folder is refused without parsing, so there is no position to
  // report. The 0 also shows that the line from the failure before is not kept.
  EXPECT_EQ(reader->getParseError().line, 0);
}

// A failed read is not remembered, so the next call tries again once maps.xml exists. After a
// success the same object is returned for good, and a changed file is not read again until the
// instance is reset.
TEST_F(MapReaderReading, GetInstanceReadsMapsXmlOnceAndRetriesAfterAFailure) {
  EXPECT_EQ(MapReader::getInstance(), nullptr);  // no maps.xml yet
  writeFile("maps.xml", levelXml(R"(<map name="only"/>)"));
  MapReader* instance = MapReader::getInstance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->maps[0]->name, "only");
  engine::AutoreleasePool::instance().drain();  // the instance keeps its own reference
  writeFile("maps.xml", levelXml(R"(<map name="changed"/>)"));
  EXPECT_EQ(MapReader::getInstance(), instance);
  EXPECT_EQ(instance->maps[0]->name, "only");
}

TEST_F(MapReaderReading, AMapHoldsItsRingsAndReleasesThemWithTheReader) {
  engine::RefPtr<GameMapRing> ring;
  {
    const auto reader = read(levelXml(R"(<map name="a"/><shell bin="1" speed="1"/>)"));
    // Clears references waiting in the pool, so the counts depend on the owners alone and the
    // reader really goes away at the end of the block.
    engine::AutoreleasePool::instance().drain();
    // Taking a reference here keeps the ring alive past its map, which allows the count to be
    // checked after the reader is gone.
    ring = reader->maps[0]->rings[0];
    EXPECT_EQ(ring->referenceCount(), 2u);  // the map's list and this test
  }
  EXPECT_EQ(ring->referenceCount(), 1u);  // the reader and its map are gone
  EXPECT_EQ(ring->segments, (std::vector<int>{1}));
}

}  // namespace
