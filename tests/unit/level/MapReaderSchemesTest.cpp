// Colour schemes, segment colours and the rating box variant.
#include <string>

#include "LevelTestSupport.h"

namespace {

using MapReaderSchemes = LevelTest;

// Builds one seperator element. The theme holds for levels above `value`, so seperator(10, 5) sets
// record 5 from level 11 on.
std::string seperator(int value, int theme) {
  return "<seperator name=\"s\" value=\"" + std::to_string(value) + "\" need=\"0\" theme=\"" +
         std::to_string(theme) + "\"/>";
}

// Pins literal colours from both tables. The other tests here compare against builtinSchemes()
// itself, so a changed channel in a record would pass them unnoticed.
TEST_F(MapReaderSchemes, BuiltInTablesHoldTheDesignedColours) {
  const auto& table = ColorScheme::builtinSchemes();
  EXPECT_EQ(table[0].background, (engine::Color3B{239, 237, 228}));
  EXPECT_EQ(table[0].shellType1, (engine::Color3B{3, 176, 196}));
  EXPECT_EQ(table[8].ball, (engine::Color3B{226, 40, 145}));
  EXPECT_EQ(table[12].shellType0, (engine::Color3B{125, 127, 133}));
  EXPECT_EQ(table[15].shellType2, (engine::Color3B{255, 223, 196}));
  const ColorScheme menu = ColorScheme::builtinMenuColors();
  EXPECT_EQ(menu.button, (engine::Color3B{103, 103, 103}));
  EXPECT_EQ(menu.shellType1, (engine::Color3B{0, 202, 232}));
  // Every record is distinct: a shifted row would show here.
  for (std::size_t i = 0; i < table.size(); ++i) {
    for (std::size_t j = i + 1; j < table.size(); ++j) EXPECT_NE(table[i], table[j]) << i << " " << j;
  }
}

// `expected` serves twice, as the returned ID and as the index into builtinSchemes(), so it has to
// stay inside the table.
struct LookupCase {
  int mode;
  int level;
  int expected;
};

// A seperator counts when its value is strictly below the level. With values 0 and 10, level 10
// still gives record 2 and level 11 gives record 5.
TEST_F(MapReaderSchemes, LookupTakesTheLastSeperatorBeforeTheLevel) {
  // Each seperator belongs to the mode element it follows: 2 and 5 to mode 0, 7 to mode 1, 4 and 6
  // to mode 2.
  const auto reader =
      read(levelXml("<world/><classic/>" + seperator(0, 2) + seperator(10, 5) + "<termination/>" +
                    seperator(3, 7) + "<expansion/>" + seperator(2, 4) + seperator(2, 6)));
  const LookupCase cases[] = {
      {0, 1, 2},  {0, 10, 2}, {0, 11, 5},  {0, 500, 5}, {0, 0, 0},    // level 0: no value below it
      {1, 1, 0},  {1, 3, 0},  {1, 4, 7},                              // a first separator of value 3
      {2, 3, 6},                                                      // equal values: the later one
      {3, 1, 0},                                                      // no separators
      {16, 1, 8}, {17, 1, 9}, {17, 50, 9}, {18, 1, 10}, {19, 1, 11},  // experts: fixed
      {4, 1, 0},  {15, 3, 0}, {-1, 1, 0},  {20, 1, 0},                // no mode
  };
  for (const LookupCase& c : cases) {
    // The field is written directly, which lets the table try numbers such as -1 and 20 that stand
    // for no mode.
    reader->selectedCategory = c.mode;
    EXPECT_EQ(reader->getCurrentShemeID(c.level), c.expected) << c.mode << " " << c.level;
    EXPECT_EQ(reader->getShemeForLevel(c.level),
              ColorScheme::builtinSchemes()[static_cast<std::size_t>(c.expected)]);
  }
}

// Both worlds have a seperator of value 0 in the same mode, so the world alone decides between
// records 3 and 4 for level 1.
TEST_F(MapReaderSchemes, LookupUsesTheSelectedWorld) {
  const auto reader =
      read(levelXml("<world/><classic/>" + seperator(0, 3) + "<world/><classic/>" + seperator(0, 4)));
  reader->selectWorld(0);
  EXPECT_EQ(reader->getCurrentShemeID(1), 3);
  reader->selectWorld(1);
  EXPECT_EQ(reader->getCurrentShemeID(1), 4);
  // The answer has to fall back to 0 here and not keep record 4 of the world selected before.
  reader->selectedWorld = 9;  // names no world
  EXPECT_EQ(reader->getCurrentShemeID(1), 0);
}

// The themes lie above, below and just past the table, whose last index is 15. Levels 1, 6 and 9
// reach the seperators of value 0, 5 and 8 in turn, and the returned ID itself is already 0.
TEST_F(MapReaderSchemes, ThemesOutsideTheTableUseRecordZero) {
  const auto reader =
      read(levelXml("<world/><classic/>" + seperator(0, 99) + seperator(5, -3) + seperator(8, 16)));
  for (const int level : {1, 6, 9}) {
    EXPECT_EQ(reader->getCurrentShemeID(level), 0) << level;
    EXPECT_EQ(reader->getShemeForLevel(level), ColorScheme::builtinSchemes()[0]) << level;
  }
}

// getSegmentColorForCode receives a code and no reader, so the reader under test has to be the
// shared instance for both lookups to agree.
TEST_F(MapReaderSchemes, SegmentColoursFollowTheCurrentScheme) {
  const auto reader = readAsInstance(levelXml(R"(
    <global-color red="10" green="20" blue="30"/>
    <global-color red="40" green="50" blue="60"/>
    <world/><classic/>)" + seperator(0, 2) + seperator(3, 13)));
  reader->selectWorld(0);
  reader->selectSubmap(3);  // level 4: record 13
  const ColorScheme& scheme = ColorScheme::builtinSchemes()[13];
  struct Case {
    int code;
    engine::Color3B expected;
  };
  // Codes 0 to 2 pick a shell colour of the scheme, and codes from 64 on index the global colours,
  // so 65 is the second one. Codes outside both ranges, here 7 and -2, fall back to shell type 1.
  const Case cases[] = {
      {0, scheme.shellType0},  {1, scheme.shellType1}, {2, scheme.shellType2}, {7, scheme.shellType1},
      {-2, scheme.shellType1}, {64, {10, 20, 30}},     {65, {40, 50, 60}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reader->colorForCode(c.code), c.expected) << c.code;
    EXPECT_EQ(GameMapRing::getSegmentColorForCode(c.code), engine::Color4F(c.expected)) << c.code;
  }
  // Spells the conversion out: each channel is divided by 255 and alpha is 1. The loop above
  // relies on the Color4F constructor for this and could not show an error in it.
  EXPECT_EQ(GameMapRing::getSegmentColorForCode(65),
            engine::Color4F(40 / 255.0f, 50 / 255.0f, 60 / 255.0f, 1.0f));
  // The seperator of value 3 is not below level 3, so the one of value 0 applies again. The
  // colours follow the selection without any other call.
  reader->selectSubmap(2);  // level 3: record 2
  EXPECT_EQ(reader->colorForCode(1), ColorScheme::builtinSchemes()[2].shellType1);
}

// With a single global colour, 64 is the one code that reaches the list. The codes tried include
// the largest and smallest int and 4160, which would be index 4096.
TEST_F(MapReaderSchemes, ColourCodesBeyondTheListTakeTheCodeOneColour) {
  const auto reader = readAsInstance(levelXml(R"(
    <global-color red="10" green="20" blue="30"/>
    <world/><classic/>
    <map name="m"/>
    <cball color="200"/><cball color="-1"/><cball color="1"/>
    <cshell speed="1"><segment size="1" color="-200"/><segment size="1" color="63"/></cshell>)"));
  reader->selectWorld(0);
  const engine::Color3B codeOne = reader->colorForCode(1);
  const GameMap& map = *reader->maps[0];
  for (const int code : map.colorBalls) EXPECT_EQ(reader->colorForCode(code), codeOne) << code;
  for (const auto& segment : map.rings[0]->colorSegments) {
    EXPECT_EQ(reader->colorForCode(segment->colorCode), codeOne) << segment->colorCode;
  }
  for (const int code : {0x7FFFFFFF, -0x7FFFFFFF - 1, 0x40 | 0x1000})
    EXPECT_EQ(reader->colorForCode(code), codeOne);
}

// The attribute counts global colours from 0. An index outside the list gives shell type 1, while
// a missing element, -1 or a map number outside the list gives the scheme's background.
TEST_F(MapReaderSchemes, BackgroundColourOfAMap) {
  const auto reader = read(levelXml(R"(
    <global-color red="10" green="20" blue="30"/>
    <global-color red="40" green="50" blue="60"/>
    <world/><classic/>
    <map name="none"/>
    <map name="first"/><background color="0" center="1"/>
    <map name="second"/><background color="1"/>
    <map name="beyond"/><background color="50"/>
    <map name="negative"/><background color="-7" center="-3"/>
    <map name="explicitNone"/><background color="-1"/>)"));
  reader->selectWorld(0);
  // Positions count from 0 and levels from 1, hence the + 1.
  const ColorScheme scheme = reader->getShemeForLevel(reader->selectedSubmap + 1);
  EXPECT_EQ(reader->backgroundColorForMap(0), scheme.background);
  EXPECT_EQ(reader->backgroundColorForMap(1), (engine::Color3B{10, 20, 30}));
  EXPECT_EQ(reader->backgroundColorForMap(2), (engine::Color3B{40, 50, 60}));
  EXPECT_EQ(reader->backgroundColorForMap(3), scheme.shellType1);
  EXPECT_EQ(reader->backgroundColorForMap(4), scheme.shellType1);
  EXPECT_EQ(reader->backgroundColorForMap(5), scheme.background);
  EXPECT_EQ(reader->backgroundColorForMap(-1), scheme.background);
  EXPECT_EQ(reader->backgroundColorForMap(99), scheme.background);
}

// `theme` is a record number. The cases run through all sixteen, and the box is dark for 0, 1, 2,
// 4 and 12.
struct LightCase {
  int theme;
  bool light;
};

TEST_F(MapReaderSchemes, LightRatingBoxForItsSchemes) {
  const LightCase cases[] = {
      {0, false}, {1, false}, {2, false}, {3, true},  {4, false},  {5, true},  {6, true},  {7, true},
      {8, true},  {9, true},  {10, true}, {11, true}, {12, false}, {13, true}, {14, true}, {15, true},
  };
  for (const LightCase& c : cases) {
    // The theme governs every position from 0; position 3 reads it.
    const auto reader = read(levelXml("<world/><classic/>" + seperator(0, c.theme)));
    reader->selectSubmap(3);
    EXPECT_EQ(reader->useLightRatingBox(), c.light) << c.theme;
  }
}

// The box looks up the position number as if it were the level. Position 5 is level 6 and painted
// with record 3, but the box asks for level 5 and gets record 4, which is dark. At position 6 it
// asks for level 6 and turns light.
TEST_F(MapReaderSchemes, LightRatingBoxLooksOneMapBack) {
  const auto reader = read(levelXml("<world/><classic/>" + seperator(0, 4) + seperator(5, 3)));
  reader->selectSubmap(5);
  EXPECT_EQ(reader->getCurrentShemeID(reader->selectedSubmap + 1), 3);  // the map is painted with 3
  EXPECT_FALSE(reader->useLightRatingBox());                            // but the box reads 4
  reader->selectSubmap(6);
  EXPECT_TRUE(reader->useLightRatingBox());
}

TEST_F(MapReaderSchemes, ExpertModesUseTheirFixedSchemes) {
  // The seperator offers theme 1 under the plain termination mode. The expert mode has to ignore
  // it and answer record 9 at each level.
  const auto reader = read(levelXml("<world/><termination/>" + seperator(0, 1)));
  reader->selectedCategory = GameMode::terminationExpert;
  for (const int level : {1, 2, 30})
    EXPECT_EQ(reader->getShemeForLevel(level), ColorScheme::builtinSchemes()[9]);
  reader->selectedCategory = GameMode::goRoundExpert;
  EXPECT_TRUE(reader->useLightRatingBox());  // 11
}

}  // namespace
