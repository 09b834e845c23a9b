// The bounds the game puts on level values: sane values pass unchanged,
// hostile ones end finite and small; too large a file is refused unread.
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "LevelTestSupport.h"
#include "level/LevelLimits.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();

struct TurnCase {
  float turns;
  float seconds;
  std::optional<LevelLimits::Turn> expected;  // nullopt: the ring stands still
};

TEST(LevelLimits, RingTurnsAreFiniteWithAFloorOrStandStill) {
  const TurnCase cases[] = {
      {1.0f, 4.0f, LevelLimits::Turn{4.0f, 360.0f}},                   // the shipped values, unchanged
      {-0.15f, 0.25f, LevelLimits::Turn{0.25f, -54.0f}},               // negative: the other way
      {1.0f, 1e-30f, LevelLimits::Turn{0.05f, 360.0f}},                // period raised to the floor
      {kMax, 4.0f, LevelLimits::Turn{4.0f, 80.0f * 360.0f}},           // at most 20 turns a second
      {-kMax, kMax, LevelLimits::Turn{86400.0f, -86400.0f * 360.0f}},  // a day-long step, the same rate
      {2.0f, 1e6f, LevelLimits::Turn{86400.0f, 2.0f * 0.0864f * 360.0f}},
      {1.0f, 0.0f, std::nullopt},
      {1.0f, -4.0f, std::nullopt},
      {kNaN, 4.0f, std::nullopt},
      {1.0f, kInf, std::nullopt},
  };
  for (const TurnCase& c : cases) {
    const auto turn = LevelLimits::ringTurn(c.turns, c.seconds);
    ASSERT_EQ(turn.has_value(), c.expected.has_value()) << c.turns << " " << c.seconds;
    if (!turn) continue;
    EXPECT_FLOAT_EQ(turn->seconds, c.expected->seconds) << c.turns << " " << c.seconds;
    EXPECT_FLOAT_EQ(turn->degrees, c.expected->degrees) << c.turns << " " << c.seconds;
  }
}

TEST(LevelLimits, PeriodsFlightsDistancesAndPositionsStayInRange) {
  EXPECT_EQ(LevelLimits::period(-4.5f), -4.5f);
  EXPECT_EQ(LevelLimits::period(1e-9f), 0.05f);
  EXPECT_EQ(LevelLimits::period(-1e-9f), -0.05f);
  EXPECT_EQ(LevelLimits::period(0.0f), std::nullopt);
  EXPECT_EQ(LevelLimits::period(kNaN), std::nullopt);
  EXPECT_EQ(LevelLimits::period(-kInf), std::nullopt);

  EXPECT_EQ(LevelLimits::flightSeconds(1.5f), 1.5f);
  EXPECT_EQ(LevelLimits::flightSeconds(0.0f), 0.05f);
  EXPECT_EQ(LevelLimits::flightSeconds(-3.0f), 0.05f);
  EXPECT_EQ(LevelLimits::flightSeconds(kNaN), 0.05f);
  EXPECT_EQ(LevelLimits::flightSeconds(kMax), 600.0f);

  EXPECT_EQ(LevelLimits::distance(110.0 + 60.0 * 3), 290.0f);
  EXPECT_EQ(LevelLimits::distance(2147483647.0 * 63), 4000.0f);  // a sum no int holds
  EXPECT_EQ(LevelLimits::distance(-2147483648.0), -4000.0f);
  EXPECT_EQ(LevelLimits::distance(std::nan("")), 0.0f);

  EXPECT_EQ(LevelLimits::linePosition(0.45f), 0.45f);
  EXPECT_EQ(LevelLimits::linePosition(kMax), 4.0f);
  EXPECT_EQ(LevelLimits::linePosition(-kInf), -4.0f);
  EXPECT_EQ(LevelLimits::linePosition(kNaN), 0.0f);
}

using LevelFileSize = LevelTest;

// Refused by its size alone: the reader reads none of it.
TEST_F(LevelFileSize, AFileOverTheLimitIsRefusedUnread) {
  writeFile("big.xml", "<levels><world/><map name=\"a\"/></levels>");
  std::filesystem::resize_file(folder / "big.xml", LevelLimits::kMaxFileBytes + 1);  // sparse: no disk used
  const engine::RefPtr<MapReader> reader = MapReader::createEmpty();
  EXPECT_FALSE(reader->parseXMLFile("big.xml"));
  EXPECT_EQ(reader->getParseError().message,
            "the file has 16777217 bytes, more than the 16 MB a level file may have");
  EXPECT_TRUE(reader->maps.empty());

  std::filesystem::resize_file(folder / "big.xml", 40);  // back to its content: read as usual
  writeFile("big.xml", "<levels><world/><map name=\"a\"/></levels>");
  EXPECT_TRUE(reader->parseXMLFile("big.xml"));
  EXPECT_EQ(reader->maps.size(), 1u);
}

}  // namespace
