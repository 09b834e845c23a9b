/*
 * Turns maps of the fixture file into nodes and checks them against the level data: rings and
 * their arcs, sliding lines, the launcher with its waiting balls, the markers, and when shooting
 * unlocks. A test first calls startOn(), which lets the opening finish, and often build(), which
 * calls createMap() itself so that time stepped afterwards counts from the build. ring(),
 * segment() and tagsOf() then read the children in order. Loops that need a new scene for each
 * case call TearDown() and SetUp() themselves. The last tests change the shared MapReader between
 * startOn() and build().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/scene/DrawNode.h"
#include "game/Ball.h"
#include "game/HelloWorld.h"
#include "game/ShellSegment.h"
#include "level/GameMap.h"
#include "level/GameMapLine.h"
#include "level/GameMapRing.h"
#include "level/MapReader.h"
#include "tests/unit/game/GameSceneFixture.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// Time for the opening build of the first map to finish.
constexpr float kOpening = 0.9f;

/// The fixture maps by global index (tests/data/game/maps.xml).
enum FixtureMap {
  kThreeRings = 0,
  kLinesOnly = 1,
  kColour = 2,
  kExpansion = 3,
  kGoRound = 4,
  kTermination = 5,
  kRevert = 6,
  kColourGoRound = 7,
  kPlain = 8,
};

/// A running game scene whose opening map is built; `build` then builds
/// another map on it directly, at a known moment.
class MapBuildTest : public GameSceneFixture {
protected:
  void startOn(int position) {
    start(position);
    step(kOpening);
  }

  /// Builds `index` into `mapNode` now, as the delayed build of a map switch
  /// would (the old rings removed first, as they would have shrunk away).
  void build(int index) {
    game->mapNode->removeAllChildren();
    game->mapIndex = index;
    // Locked by hand because createMap() is where the unlocking starts; without it a test could
    // not tell an unlock from input that was open all along.
    game->inputLocked = true;
    game->createMap(index, game->mapNode);
  }

  [[nodiscard]] engine::Node* ring(std::size_t i) const { return game->mapNode->getChildren().at(i); }

  // The index is the place among the children, not the tag: once a segment is broken the two can
  // differ, and getChildByTag() finds the right one. The cast is unchecked, so the parent must be
  // a ring or a line.
  [[nodiscard]] static ShellSegment* segment(const engine::Node* parent, std::size_t j) {
    return static_cast<ShellSegment*>(parent->getChildren().at(j));
  }

  [[nodiscard]] static std::vector<int> tagsOf(const engine::Node* parent) {
    std::vector<int> tags;
    for (const engine::Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
  }

  [[nodiscard]] static const MapReader& reader() { return *MapReader::getInstance(); }
};

// --- rings ----------------------------------------------------------------------------------

TEST_F(MapBuildTest, ThreeRingsStandOneRingDistanceApartAndTheOutermostGrowsFirst) {
  startOn(kLinesOnly);
  build(kThreeRings);
  ASSERT_EQ(game->mapNode->getChildrenCount(), 3u);
  const auto start = static_cast<float>(reader().startRadius);
  const auto distance = static_cast<float>(reader().getShellDistance());
  // With a start radius of 110 and a distance of 60 the rings have radii 110, 170 and 230; scale 0
  // hides them until their turn to grow.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ring(i)->getLocalZOrder(), static_cast<int>(i));
    EXPECT_EQ(ring(i)->getTag(), 0);
    EXPECT_FLOAT_EQ(ring(i)->getScale(), 0.0f);
    for (const engine::Node* child : ring(i)->getChildren()) {
      EXPECT_FLOAT_EQ(static_cast<const ShellSegment*>(child)->radius,
                      start + static_cast<float>(i) * distance);
    }
  }
  // Growth is staggered from the outside in: at 0.1 s only ring 2 has begun, at 0.3 s ring 1 has
  // joined it, and at 0.45 s ring 0 too, so the scales are read between these starts.
  step(0.1f);
  EXPECT_GT(ring(2)->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(ring(1)->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(ring(0)->getScale(), 0.0f);
  step(0.2f);  // 0.3 s
  EXPECT_GT(ring(1)->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(ring(0)->getScale(), 0.0f);
  step(0.15f);  // 0.45 s
  EXPECT_GT(ring(0)->getScale(), 0.0f);
  step(0.5f);  // every ring at its full size
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ring(i)->getScale(), 1.0f);
}

TEST_F(MapBuildTest, RingsTurnByTheirSpeedEveryShellSpeedSeconds) {
  startOn(kLinesOnly);
  build(kThreeRings);
  const float rotations[] = {ring(0)->getRotation(), ring(1)->getRotation(), ring(2)->getRotation()};
  step(1.0f);
  // shellSpeed 4 s; speeds 0.1, -0.1 and 0.2 turns: 9, -9 and 18 degrees a second.
  EXPECT_NEAR(ring(0)->getRotation() - rotations[0], 9.0f, 0.2f);
  EXPECT_NEAR(ring(1)->getRotation() - rotations[1], -9.0f, 0.2f);
  EXPECT_NEAR(ring(2)->getRotation() - rotations[2], 18.0f, 0.3f);
}

TEST_F(MapBuildTest, FourBreakableSegmentsSplitTheRingIntoQuartersLessTheGaps) {
  startOn(kPlain);
  ASSERT_EQ(game->mapNode->getChildrenCount(), 1u);
  const engine::Node* quarters = ring(0);
  ASSERT_EQ(quarters->getChildrenCount(), 4u);
  const float arc = 2.0f * kPi / 4.0f - 0.06f;
  for (std::size_t j = 0; j < 4; ++j) {
    const ShellSegment* s = segment(quarters, j);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTag(), static_cast<int>(j));
    EXPECT_EQ(s->shellType, 0);
    EXPECT_NEAR(s->startAngle, kPi / 2.0f * static_cast<float>(j), 1e-5f);
    // The pitch includes the 0.06 gap, so four pitches make the full circle while the drawn arc is
    // shorter: 1.5708 - 0.06 = 1.5108 radians.
    EXPECT_NEAR(s->arcPitch, arc + 0.06f, 1e-6f);
    EXPECT_EQ(s->getPosition(), (engine::Vec2{0.0f, 0.0f}));
    ASSERT_EQ(s->getChildrenCount(), 1u);
    const auto* shape = dynamic_cast<const engine::DrawNode*>(s->getChildren().front());
    ASSERT_NE(shape, nullptr);
    // 110 points of radius: ceil(110 x arc / 12) = 14 pieces of two triangles.
    EXPECT_EQ(shape->getVertices().size(), 14u * 2u * 3u);
  }
}

TEST_F(MapBuildTest, AColourRingSplitsTheCircleInProportionToItsSizes) {
  startOn(kColour);
  const engine::Node* colours = ring(0);
  ASSERT_EQ(colours->getChildrenCount(), 3u);
  // Sizes in the ratio 1 : 1 : 2 give a quarter, a quarter and a half of the circle, and each
  // start is the sum of the pitches before it. Colour codes count from 64, so segment j of this
  // ring has code 64 + j.
  const float pitches[] = {kPi / 2.0f, kPi / 2.0f, kPi};
  const float starts[] = {0.0f, kPi / 2.0f, kPi};
  for (std::size_t j = 0; j < 3; ++j) {
    const ShellSegment* s = segment(colours, j);
    EXPECT_NEAR(s->arcPitch, pitches[j], 1e-5f) << j;
    EXPECT_NEAR(s->startAngle, starts[j], 1e-5f) << j;
    EXPECT_EQ(s->shellType, 64 + static_cast<int>(j));
  }
}

TEST_F(MapBuildTest, ASegmentIsDrawnInPiecesOfAtMostTwelvePointsOfOuterArc) {
  startOn(kPlain);
  struct Case {
    float radius;
    float arc;
    std::size_t pieces;
  };
  // The number of pieces is radius x arc / 12 rounded up: 100 x 1 / 12 = 8.3 gives 9, and 240 x
  // 0.04 / 12 = 0.8 still gives 1. An arc that is zero, negative or not a number draws nothing.
  for (const Case& c : {Case{100.0f, 1.0f, 9}, Case{110.0f, kPi / 2.0f - 0.06f, 14}, Case{12.0f, 1.0f, 1},
                        Case{240.0f, 0.04f, 1}, Case{100.0f, 0.0f, 0}, Case{100.0f, -1.0f, 0},
                        Case{100.0f, std::numeric_limits<float>::quiet_NaN(), 0}}) {
    engine::DrawNode* shape = engine::DrawNode::create();
    game->getArcPoly(12, c.radius, c.arc, 0.3f, shape, {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(shape->getVertices().size(), c.pieces * 6u) << c.radius << " " << c.arc;
  }
}

TEST_F(MapBuildTest, ArcPiecesRunFromTheOuterToTheInnerEdgeAlongRaysFromTheCentre) {
  startOn(kPlain);
  engine::DrawNode* shape = engine::DrawNode::create();
  const float start = 0.5f;
  game->getArcPoly(12, 100.0f, 1.0f, start, shape, {0.0f, 1.0f, 0.0f, 1.0f});
  const auto& v = shape->getVertices();
  // 100 x 1 / 12 rounds up to 9 pieces, each a ninth of a radian wide with six vertices, hence 54.
  // The check is fatal because the indices below reach 53.
  ASSERT_EQ(v.size(), 54u);
  const float inner = 100.0f - static_cast<float>(reader().shellWidth);
  const float delta = 1.0f / 9.0f;
  auto at = [](float r, float angle) { return engine::Vec2{r * std::cos(angle), r * std::sin(angle)}; };
  // Piece 0: (outer 1, inner 1, inner 0) and (outer 1, inner 0, outer 0).
  const engine::Vec2 expected[] = {at(100.0f, start + delta), at(inner, start + delta), at(inner, start),
                                   at(100.0f, start + delta), at(inner, start),         at(100.0f, start)};
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(v[k].position.x, expected[k].x, 1e-3f) << k;
    EXPECT_NEAR(v[k].position.y, expected[k].y, 1e-3f) << k;
  }
  // The last piece ends at the end of the arc.
  EXPECT_NEAR(v[53].position.x, at(100.0f, start + 8.0f * delta).x, 1e-3f);
  // Piece 8 begins at vertex 8 x 6 = 48 with the outer corner at its far angle, which is the end
  // of the arc, and closes at vertex 53 with the outer corner at its near angle.
  EXPECT_NEAR(v[48].position.x, at(100.0f, start + 1.0f).x, 1e-3f);
}

// --- the end of the build ------------------------------------------------------------------------

TEST_F(MapBuildTest, ShootingUnlocksAfterTwoTenthsOfASecondARingAndAtMostFourTenths) {
  struct Case {
    int map;
    float unlockedAfter;  // seconds
  };
  // Each ring shown adds 0.2 s: none for lines alone, 0.2 s for one ring, 0.4 s for two, while
  // three would need 0.6 s but are held to 0.4 s. The expansion map also has three rings but shows
  // one, so it counts as one.
  for (const Case& c : {Case{kLinesOnly, 0.0f}, Case{kPlain, 0.2f}, Case{kTermination, 0.4f},
                        Case{kThreeRings, 0.4f}, Case{kExpansion, 0.2f}}) {
    SCOPED_TRACE(c.map);
    startOn(kPlain);
    build(c.map);
    EXPECT_TRUE(game->inputLocked);
    if (c.unlockedAfter > 0.0f) {
      step(c.unlockedAfter - 0.05f);
      EXPECT_TRUE(game->inputLocked);
    }
    step(0.06f);
    EXPECT_FALSE(game->inputLocked);
    // gtest runs these once for a test, not for a case. SetUp() comes last so that gtest's own
    // TearDown() after the final case finds a scene to take down.
    TearDown();
    SetUp();
  }
}

TEST_F(MapBuildTest, AMapWithoutRingsUnlocksAtTheNextFrameAndDrawsOnlyItsLines) {
  startOn(kPlain);
  build(kLinesOnly);
  EXPECT_EQ(game->mapNode->getChildrenCount(), 0u);
  EXPECT_EQ(game->linesNode->getChildrenCount(), 2u);
  step(kFrame);
  EXPECT_FALSE(game->inputLocked);
}

TEST_F(MapBuildTest, AnExpansionMapShowsOnlyItsLastRingAndTheCounter) {
  startOn(kLinesOnly);
  build(kExpansion);
  ASSERT_EQ(game->mapNode->getChildrenCount(), 3u);
  EXPECT_TRUE(game->isExpansion);
  // All three rings exist from the start, two of them at scale 0, and they share the start radius
  // instead of standing at 110, 170 and 230. The counter reads 3 while no ring has been expanded.
  EXPECT_EQ(game->expandedRings, 0);
  EXPECT_TRUE(game->expandCounterLabel->isVisible());
  EXPECT_EQ(game->expandCounterLabel->getString(), "3");
  step(0.75f);
  EXPECT_FLOAT_EQ(ring(0)->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(ring(1)->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(ring(2)->getScale(), 1.0f);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(segment(ring(i), 0)->radius, static_cast<float>(reader().startRadius));
  }
  build(kPlain);
  EXPECT_FALSE(game->expandCounterLabel->isVisible());
}

TEST_F(MapBuildTest, TheMarkersShowTheMapsRules) {
  struct Case {
    int map;
    bool termination;
    bool revert;
  };
  for (const Case& c :
       {Case{kPlain, false, false}, Case{kTermination, true, false}, Case{kRevert, false, true}}) {
    SCOPED_TRACE(c.map);
    startOn(c.map);
    EXPECT_EQ(game->terminationMarker->isVisible(), c.termination);
    EXPECT_EQ(game->revertMarker->isVisible(), c.revert);
    EXPECT_EQ(game->isTermination, c.termination);
    EXPECT_EQ(game->isRevert, c.revert);
    TearDown();
    SetUp();
  }
}

TEST_F(MapBuildTest, TheTerminationMarkerGrowsToOneRingWidthInsideTheOutermostRing) {
  startOn(kPlain);
  build(kTermination);
  EXPECT_FLOAT_EQ(game->terminationMarker->getScale(), 0.0f);
  step(0.55f);
  // Two rings: 110 + 60 - 2 x 20 = 130 points of radius.
  const float halfWidth = game->terminationMarker->getContentSize().width * 0.5f;
  EXPECT_NEAR(game->terminationMarker->getScale(), 130.0f / halfWidth, 1e-4f);
}

// --- launcher and waiting balls ----------------------------------------------------------------------

TEST_F(MapBuildTest, TheGoRoundLauncherCirclesTheCentreAtFourTenthsOfTheWidth) {
  startOn(kPlain);
  build(kGoRound);
  // The centre lies half a width from the top and from both sides. The arm hangs 384 points below
  // the pivot, 0.4 of the 960-point width, so turning the pivot alone carries it round the circle.
  const engine::Vec2 center{visible().width * 0.5f, visible().height - visible().width * 0.5f};
  EXPECT_EQ(game->launcherPivot->getPosition(), center);
  EXPECT_EQ(game->launcherArm->getPosition(), (engine::Vec2{0.0f, -384.0f}));
  ASSERT_EQ(game->ballQueueNode->getChildrenCount(), 1u);
  const engine::Node* ball = game->ballQueueNode->getChildren().front();
  EXPECT_EQ(ball->getPosition(), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(ball->getColor(), HelloWorld::currentScheme().ball);
  const float before = game->launcherPivot->getRotation();
  step(0.5f);
  // rotateSpeed -2 x radialSpeed 1: a turn every 2 s, counter-clockwise.
  EXPECT_NEAR(game->launcherPivot->getRotation() - before, -90.0f, 1.5f);
  // A plain map after it stands the launcher still at the origin, unturned.
  build(kPlain);
  EXPECT_EQ(game->launcherPivot->getPosition(), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(game->launcherArm->getPosition(), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(game->launcherPivot->getRotation(), 0.0f);
  // Time passes once more to show that the turning has been stopped, and not just set back to 0
  // while still running.
  step(0.2f);
  EXPECT_FLOAT_EQ(game->launcherPivot->getRotation(), 0.0f);
  EXPECT_EQ(game->ballQueueNode->getChildrenCount(), 0u);
}

TEST_F(MapBuildTest, ColourBallsWaitInAColumnWithTheNextOnTop) {
  struct Case {
    int map;
    std::vector<int> codes;
    bool goRound;
  };
  for (const Case& c : {Case{kColour, {64, 65}, false}, Case{kColourGoRound, {64, 65, 64}, true}}) {
    SCOPED_TRACE(c.map);
    startOn(kPlain);
    build(c.map);
    const std::vector<engine::Node*>& waiting = game->ballQueueNode->getChildren();
    ASSERT_EQ(waiting.size(), c.codes.size());
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      const auto* ball = dynamic_cast<const Ball*>(waiting[i]);
      ASSERT_NE(ball, nullptr);
      EXPECT_EQ(ball->colorCode, c.codes[i]);
      EXPECT_EQ(ball->getColor(), reader().colorCodes[static_cast<std::size_t>(c.codes[i] - 64)]);
      // Each ball stands 1.7 ball heights below the one before: for balls 40 high the offsets are
      // 0, 68 and 136. Go-round balls count from the queue node's origin, the others from
      // mid-width at a fifth of the height.
      const float below = 1.7f * ball->getContentSize().height * static_cast<float>(i);
      const engine::Vec2 expected =
          c.goRound ? engine::Vec2{0.0f, -below}
                    : engine::Vec2{visible().width * 0.5f, visible().height / 5.0f - below};
      EXPECT_NEAR(ball->getPositionX(), expected.x, 1e-3f);
      EXPECT_NEAR(ball->getPositionY(), expected.y, 1e-3f);
    }
    TearDown();
    SetUp();
  }
}

// --- lines ---------------------------------------------------------------------------------------------

TEST_F(MapBuildTest, ALineSpreadsItsSegmentsOverTheWidthWithThreePercentGaps) {
  startOn(kLinesOnly);
  ASSERT_EQ(game->linesNode->getChildrenCount(), 2u);
  const engine::Node* three = game->linesNode->getChildren()[0];
  EXPECT_EQ(three->getTag(), 465);  // the whole part of w
  EXPECT_FLOAT_EQ(three->getRotation(), 15.0f);
  ASSERT_EQ(three->getChildrenCount(), 3u);
  // Three segments share a pitch of 960 / 2 = 480, of which 97 percent, 465.6, is segment and 14.4
  // is gap. The first starts at -465.6 and the others follow in steps of 480, so a line has one
  // segment more than the width holds.
  const float starts[] = {-465.6f, 14.4f, 494.4f};
  for (std::size_t i = 0; i < 3; ++i) {
    const ShellSegment* s = segment(three, i);
    EXPECT_EQ(s->getTag(), static_cast<int>(i));
    EXPECT_NEAR(s->getContentSize().width, 465.6f, 1e-3f);
    EXPECT_FLOAT_EQ(s->getContentSize().height, static_cast<float>(reader().shellWidth));
    EXPECT_EQ(s->shellType, 0);
  }
  build(kLinesOnly);  // the same map again: two new lines after the two leaving ones
  // The opening's lines have been sliding for a while, so start positions can be read only from
  // lines built at this instant, which stand at indices 2 and 3.
  ASSERT_EQ(game->linesNode->getChildrenCount(), 4u);
  const engine::Node* fresh = game->linesNode->getChildren()[2];
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(segment(fresh, i)->getPositionX(), starts[i], 1e-3f) << i;
  }
  const engine::Node* four = game->linesNode->getChildren()[3];
  EXPECT_EQ(four->getTag(), 310);  // p = 320, w = 310.4
  EXPECT_EQ(segment(four, 1)->shellType, 1);
  EXPECT_EQ(segment(four, 3)->shellType, 2);
}

TEST_F(MapBuildTest, LineSegmentsSlideLeftAndWrapOnceEverySpeedSeconds) {
  startOn(kPlain);
  build(kLinesOnly);
  const engine::Node* three = game->linesNode->getChildren()[0];
  const float starts[] = {-465.6f, 14.4f, 494.4f};
  // L = w + T = 465.6 + 3 x 494.4 = 1948.8 points in speed 2 s.
  const float pace = 1948.8f / 2.0f;
  step(0.1f);
  // In 0.1 s the pace of 974.4 points a second moves a segment 97.4 to the left: 494.4 becomes
  // about 397, and the first one, put at 1483.2 before it moves, reaches about 1386.
  EXPECT_NEAR(segment(three, 1)->getPositionX(), starts[1] - pace * 0.1f, 2.0f);
  EXPECT_NEAR(segment(three, 2)->getPositionX(), starts[2] - pace * 0.1f, 2.0f);
  EXPECT_NEAR(segment(three, 0)->getPositionX(), 1483.2f - pace * 0.1f, 2.0f);  // wrapped to T first
  step(1.9f);  // one loop: every segment back at its start, where -w and T are one place
  for (std::size_t i = 0; i < 3; ++i) {
    // remainder() takes off the nearest multiple of the loop length, so a first segment standing
    // at 1483.2 instead of -465.6 is 1948.8 away and counts as 0.
    EXPECT_NEAR(std::remainder(segment(three, i)->getPositionX() - starts[i], 1948.8f), 0.0f, 2.0f) << i;
  }
  // The line itself rose to pos x H x 0.6 in 0.4 s and stays there.
  EXPECT_NEAR(three->getPositionY(), 0.5f * visible().height * 0.6f, 1e-3f);
  EXPECT_FLOAT_EQ(game->linesNode->getChildren()[1]->getPositionY(), 0.3f * visible().height * 0.6f);
}

TEST_F(MapBuildTest, BuildingAMapSendsTheOldLinesAwayOneAfterTheOther) {
  startOn(kLinesOnly);
  build(kPlain);
  ASSERT_EQ(game->linesNode->getChildrenCount(), 2u);
  for (const engine::Node* line : game->linesNode->getChildren()) {
    EXPECT_EQ(line->getTag(), HelloWorld::kLeavingLineTag);
  }
  step(0.35f);
  EXPECT_EQ(game->linesNode->getChildrenCount(), 1u);  // the first after 0.3 s
  step(0.1f);
  EXPECT_EQ(game->linesNode->getChildrenCount(), 0u);  // the second after 0.4 s
}

TEST_F(MapBuildTest, NothingIsBuiltWhileTheTitleStateIsShown) {
  startOn(kLinesOnly);
  game->titleShown = true;
  build(kThreeRings);
  EXPECT_EQ(game->mapNode->getChildrenCount(), 0u);
  EXPECT_TRUE(game->inputLocked);
}

// --- rebuilding an expanded ring ---------------------------------------------------------------------------

TEST_F(MapBuildTest, AnExpandedRingIsRebuiltWithItsBrokenSegmentsStillBroken) {
  startOn(kExpansion);
  engine::Node* old = ring(1);  // "002"
  // Held because recalcShell() takes the ring out of the scene and the test still reads it
  // afterwards; the matching release() is at the end.
  old->retain();
  old->removeChildByTag(0);                                            // broken
  static_cast<ShellSegment*>(old->getChildByTag(2))->setShellType(0);  // a double hit once
  // The turning is stopped first so that exactly 33 degrees are there to be carried over. The tag
  // of 1 shows the opposite: the rebuilt ring does not take it.
  old->stopAllActions();
  old->setRotation(33.0f);
  old->setTag(1);
  // With two rings expanded, ring 1 of 3 stands one distance out from the start radius: 2 + 1 - 3
  // + 1 = 1, so 110 + 60 = 170.
  game->expandedRings = 2;
  game->recalcShell(old);

  EXPECT_EQ(old->getParent(), nullptr);
  ASSERT_EQ(game->mapNode->getChildrenCount(), 3u);
  engine::Node* rebuilt = ring(1);
  EXPECT_NE(rebuilt, old);
  EXPECT_EQ(rebuilt->getTag(), 0);
  EXPECT_EQ(rebuilt->getLocalZOrder(), 1);
  EXPECT_FLOAT_EQ(rebuilt->getRotation(), 33.0f);
  EXPECT_FLOAT_EQ(rebuilt->getScale(), 1.0f);
  // The broken segment is left out, yet the others keep their tags and angles: segment 2 starts at
  // two thirds of the circle, not at one third.
  EXPECT_EQ(tagsOf(rebuilt), (std::vector<int>{1, 2}));
  const ShellSegment* twice = static_cast<const ShellSegment*>(rebuilt->getChildByTag(2));
  EXPECT_EQ(twice->shellType, 2);  // from the map data again
  EXPECT_NEAR(twice->startAngle, 2.0f * (2.0f * kPi / 3.0f), 1e-5f);
  // 110 + 60 x (2 + 1 - 3 + 1)
  EXPECT_FLOAT_EQ(twice->radius, 170.0f);
  step(0.5f);
  EXPECT_NEAR(rebuilt->getRotation(), 33.0f + 4.5f, 0.2f);  // turning on: 0.1 turn in 4 s
  old->release();
}

TEST_F(MapBuildTest, ARebuiltColourRingKeepsTheAnglesOfItsBrokenSegments) {
  startOn(kColour);
  engine::Node* old = ring(0);
  old->removeChildByTag(1);
  // No retain here, since old is not used again after the call. Segment 2 has to keep its start at
  // pi; closing up over the broken quarter would bring it to pi / 2.
  game->recalcShell(old);
  const engine::Node* rebuilt = ring(0);
  EXPECT_EQ(tagsOf(rebuilt), (std::vector<int>{0, 2}));
  EXPECT_NEAR(static_cast<const ShellSegment*>(rebuilt->getChildByTag(2))->startAngle, kPi, 1e-5f);
  EXPECT_EQ(static_cast<const ShellSegment*>(rebuilt->getChildByTag(2))->shellType, 66);
}

// --- segments
// ---------------------------------------------------------------------------------------------------

TEST_F(MapBuildTest, ARecolouredSegmentsChildrenTakeTheColourOfItsNewCode) {
  startOn(kPlain);
  const ColorScheme scheme = HelloWorld::currentScheme();
  struct Case {
    int code;
    engine::Color3B colour;
  };
  for (const Case& c : {Case{0, scheme.shellType0}, Case{1, scheme.shellType1}, Case{2, scheme.shellType2},
                        Case{65, reader().colorCodes[1]}, Case{7, engine::Color3B::black()}}) {
    ShellSegment* s = ShellSegment::create();
    engine::Node* shape = engine::DrawNode::create();
    s->addChild(shape);
    // Sets a code other than the one under test, so the second call is a real change; this first
    // call must leave the child white.
    s->setShellType(c.code == 0 ? 2 : 0);  // a new segment only takes its code
    EXPECT_EQ(shape->getColor(), engine::Color3B::white());
    s->setShellType(c.code);
    EXPECT_EQ(s->shellType, c.code);
    EXPECT_EQ(shape->getColor(), c.colour) << c.code;
    shape->setColor({1, 2, 3});
    s->setShellType(c.code);  // the same code: nothing
    EXPECT_EQ(shape->getColor(), (engine::Color3B{1, 2, 3}));
  }
}

}  // namespace

namespace {

/// What one hostile case does to the level data before the three-ring map is built.
struct HostileCase {
  const char* what;
  void (*change)(MapReader& reader, GameMap& map);
};

template <class T>
T* autoreleasedNew() {
  auto* object = new T();
  object->autorelease();
  return object;
}

bool finite(engine::Vec2 point) {
  return std::isfinite(point.x) && std::isfinite(point.y);
}

}  // namespace

// Values no sane file holds build a field within bounds that plays on: every
// rotation, radius and position stays finite, and the counts stay capped.
TEST_F(MapBuildTest, HostileValuesBuildABoundedFieldThatPlaysOn) {
  // Being constexpr, it can be used in the lambdas below without a capture, and only lambdas
  // without captures convert to plain function pointers.
  constexpr float kHuge = std::numeric_limits<float>::max();
  const HostileCase cases[] = {
      {"negative shell speed", [](MapReader& r, GameMap&) { r.shellSpeed = -4.0f; }},
      {"tiny shell speed", [](MapReader& r, GameMap&) { r.shellSpeed = 1e-30f; }},
      {"huge ring speed", [](MapReader&, GameMap& m) { m.rings[0]->speed = kHuge; }},
      {"huge radii",
       [](MapReader& r, GameMap&) {
         // 2147483647 is the largest 32-bit signed int, so even doubling it as an int would
         // overflow. With a negative width, radius minus width would put the inner edge outside
         // the outer one.
         r.startRadius = 1000000000;
         r.shellDistance = 2147483647;
         r.shellWidth = -2147483647;
       }},
      {"zero ball speed", [](MapReader& r, GameMap&) { r.ballSpeed = 0.0f; }},
      {"many rings and segments",
       [](MapReader&, GameMap& m) {
         // Brings the map to 103 rings, of which at most 64 may be built, with at most 128 of the
         // 1000 segments in each.
         for (int i = 0; i < 100; ++i) {
           auto* ring = autoreleasedNew<GameMapRing>();
           ring->segments.assign(1000, 0);
           ring->speed = 1.0f;
           m.rings.push_back(ring);
         }
       }},
      {"hostile line",
       [](MapReader&, GameMap& m) {
         auto* line = autoreleasedNew<GameMapLine>();
         line->segments.assign(1000, 0);
         line->speed = -3.0f;
         line->position = kHuge;
         m.lines.push_back(line);
       }},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    startOn(kLinesOnly);
    MapReader& reader = *MapReader::getInstance();
    GameMap& map = *reader.mapAt(kThreeRings);
    // Applied between the opening and build(), so the opening of this case is over before the
    // values change and the three-ring build is the one that meets them.
    c.change(reader, map);
    build(kThreeRings);
    step(1.0f);
    tap(visible().width * 0.5f, 300.0f);
    step(1.0f);

    ASSERT_LE(game->mapNode->getChildrenCount(), 64u);
    for (const engine::Node* ringNode : game->mapNode->getChildren()) {
      EXPECT_TRUE(std::isfinite(ringNode->getRotation()));
      EXPECT_LE(ringNode->getChildrenCount(), 128u);
      for (const engine::Node* child : ringNode->getChildren()) {
        const auto* s = static_cast<const ShellSegment*>(child);
        EXPECT_TRUE(std::isfinite(s->radius));
        EXPECT_LE(std::fabs(s->radius), 4000.0f);
      }
    }
    EXPECT_LE(game->linesNode->getChildrenCount(), 32u);
    for (const engine::Node* line : game->linesNode->getChildren()) {
      EXPECT_TRUE(finite(line->getPosition()));
      EXPECT_LE(line->getChildrenCount(), 128u);
      for (const engine::Node* child : line->getChildren()) EXPECT_TRUE(finite(child->getPosition()));
    }
    for (const engine::Node* ball : game->getChildren()) EXPECT_TRUE(finite(ball->getPosition()));
  }
}

// A ring whose turn cannot be played (a shell speed not above 0) stands still.
TEST_F(MapBuildTest, RingsStandStillWhenTheShellSpeedIsNotAboveZero) {
  startOn(kLinesOnly);
  MapReader::getInstance()->shellSpeed = 0.0f;
  build(kThreeRings);
  step(1.0f);
  // A speed of 0.1 turns in 0 s has no rate, so no turn is begun; the exact 0 also says that the
  // ring starts unrotated.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(ring(i)->getRotation(), 0.0f) << i;
}
