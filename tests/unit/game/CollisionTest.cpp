// Collision and hit resolution of the game scene: which steps of a ball touch
// which ring or line segment, and what a hit does to the ball, the segment,
// the ring and the player.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/scene/DrawNode.h"
#include "level/GameMapRing.h"
#include "tests/unit/game/PlayFixture.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class CollisionTest : public PlayFixture {
protected:
  /// The pool shards that are out (shown).
  [[nodiscard]] std::vector<engine::Node*> shardsOut() const {
    std::vector<engine::Node*> out;
    for (engine::Node* shard : layer()->particleBatch->getChildren()) {
      if (shard->isVisible()) out.push_back(shard);
    }
    return out;
  }
  /// Degrees `node` turns in `seconds` (clockwise positive).
  static float turnOver(engine::Node* node, float seconds) {
    const float before = node->getRotation();
    step(seconds);
    return node->getRotation() - before;
  }
  void expectDeath(const std::string& log) const {
    EXPECT_TRUE(played(log, "game_over.wav"));
    EXPECT_NE(deathFlash(), nullptr);
  }
  void expectNoDeath(const std::string& log) const {
    EXPECT_FALSE(played(log, "game_over.wav"));
    EXPECT_EQ(deathFlash(), nullptr);
  }
};

// --- the ring test ----------------------------------------------------------------

struct BandCase {
  const char* name;
  float from;   // distance of the previous position from the centre
  float to;     // distance of the current one
  int ringHit;  // -1: none
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.name;
}

class RingBandTest : public CollisionTest, public ::testing::WithParamInterface<BandCase> {};

// Ring 0 (breakable) has its inner edge at 25, ring 1 (deadly) at 85.
TEST_P(RingBandTest, AStepTestsTheRingsWhoseInnerEdgeItsBandCrosses) {
  play(kWindow);
  holdRings();
  const BandCase& c = GetParam();
  const std::size_t before[2] = {ring(0)->getChildrenCount(), ring(1)->getChildrenCount()};
  const engine::RefPtr<Ball> ball(ballStepping(c.from, c.to, segmentMiddle(0, 4)));
  const bool hit = layer()->checkCollisionR(ball.get());
  EXPECT_EQ(hit, c.ringHit >= 0);
  if (!hit) {
    EXPECT_EQ(ball->lastPos, ball->getPosition());
    EXPECT_EQ(ball->getParent(), layer()->ballsNode);
  } else {
    EXPECT_EQ(ball->getParent(), nullptr) << "the ball burst";
  }
  EXPECT_EQ(ring(0)->getChildrenCount(), before[0] - (c.ringHit == 0 ? 1u : 0u));
  EXPECT_EQ(ring(1)->getChildrenCount(), before[1]) << "deadly segments never break";
  EXPECT_EQ(layer()->gameOverShown || deathFlash() != nullptr, c.ringHit == 1);
}

INSTANTIATE_TEST_SUITE_P(Bands, RingBandTest,
                         ::testing::Values(BandCase{"From20TheBandIsRaisedTo30", 20.0f, 19.0f, 0},
                                           BandCase{"From40", 40.0f, 35.0f, 0},
                                           BandCase{"From60TheBandStopsAt30", 60.0f, 55.0f, -1},
                                           BandCase{"FromFartherOutWithTheNextStepInside", 70.0f, 40.0f, 0},
                                           BandCase{"OnTheDeadlyRing", 100.0f, 95.0f, 1},
                                           BandCase{"JustInsideTheDeadlyRingsEdge", 84.0f, 80.0f, -1},
                                           BandCase{"FarOutside", 400.0f, 390.0f, -1}),
                         caseName<BandCase>);

struct WindowCase {
  const char* name;
  int ringIndex;   // 0: breakable segments, 1: deadly ones
  float rotation;  // of the ring node, degrees clockwise
  float offset;    // ring-frame angle of the ball from segment 0's middle (radians)
  bool hit;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << c.name;
}

class SegmentWindowTest : public CollisionTest, public ::testing::WithParamInterface<WindowCase> {};

// Four segments a ring (pitch pi/2); segment 0's neighbours are broken away so
// that only its own window counts. Windows: (pi/2 + 0.12) / 2 = 0.845 for a
// breakable segment, pi/4 = 0.785 for a deadly one.
TEST_P(SegmentWindowTest, ABallHitsASegmentWithinItsPitchPlusTheTolerance) {
  play(kWindow);
  holdRings();
  const WindowCase& c = GetParam();
  engine::Node* node = ring(c.ringIndex);
  node->removeChild(node->getChildByTag(1));
  node->removeChild(node->getChildByTag(3));
  node->setRotation(c.rotation);
  const float radius = kStartRadius + kRingDistance * static_cast<float>(c.ringIndex);
  // The ring turned clockwise by its whole degrees: a screen angle a is a - rotation in its frame.
  const float wholeDegrees = std::trunc(c.rotation);
  const float screenAngle = segmentMiddle(0, 4) + c.offset - wholeDegrees * kPi / 180.0f;
  const engine::RefPtr<Ball> ball(ballStepping(radius - 5.0f, radius - 10.0f, screenAngle));
  EXPECT_EQ(layer()->checkCollisionR(ball.get()), c.hit);
  EXPECT_EQ(node->getChildByTag(0) == nullptr, c.hit && c.ringIndex == 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, SegmentWindowTest,
                         ::testing::Values(WindowCase{"Breakable080", 0, 0.0f, 0.80f, true},
                                           WindowCase{"BreakableMinus080", 0, 0.0f, -0.80f, true},
                                           WindowCase{"Breakable084", 0, 0.0f, 0.84f, true},
                                           WindowCase{"Breakable086", 0, 0.0f, 0.86f, false},
                                           WindowCase{"Deadly080", 1, 0.0f, 0.80f, false},
                                           WindowCase{"DeadlyMinus080", 1, 0.0f, -0.80f, false},
                                           WindowCase{"Deadly077", 1, 0.0f, 0.77f, true},
                                           WindowCase{"TurnedCutToWholeDegrees", 0, 90.9f, 0.84f, true},
                                           WindowCase{"TurnedManyTimes", 0, 3690.0f, 0.80f, true},
                                           WindowCase{"TurnedBackwards", 0, -270.0f, 0.80f, true},
                                           WindowCase{"TurnedBackwardsMiss", 0, -270.0f, 0.86f, false}),
                         caseName<WindowCase>);

// After days of turning a rotation passes the range of int: 2^32 degrees is
// still 256 degrees past whole turns, and the segment there is still hit.
TEST_F(CollisionTest, ARotationBeyondTheRangeOfIntStillFindsTheSegment) {
  play(kWindow);
  holdRings();
  engine::Node* node = ring(0);
  node->removeChild(node->getChildByTag(1));
  node->removeChild(node->getChildByTag(3));
  node->setRotation(4294967296.0f);
  // 30 degrees before the middle: inside the window, which a turn of 24 degrees too few would miss.
  const float screenAngle = segmentMiddle(0, 4) - (30.0f + 256.0f) * kPi / 180.0f;
  const engine::RefPtr<Ball> ball(ballStepping(kStartRadius - 5.0f, kStartRadius - 10.0f, screenAngle));
  EXPECT_TRUE(layer()->checkCollisionR(ball.get()));
  EXPECT_EQ(node->getChildByTag(0), nullptr);
}

// --- resolving a ring hit ------------------------------------------------------------

class ShatterTest : public CollisionTest, public ::testing::WithParamInterface<float> {};

TEST_P(ShatterTest, ABrokenSegmentShattersAlongItsPitchOnScreenAndSmashes) {
  play(kTerm);  // ring 1 (radius 105) is the outermost: it may be hit
  holdRings();
  const float turned = GetParam() * kPi / 180.0f;  // clockwise on screen
  ring(1)->setRotation(GetParam());
  const engine::RefPtr<Ball> ball(ballStepping(100.0f, 95.0f, segmentMiddle(0, 4) - turned));
  ASSERT_TRUE(layer()->checkCollisionR(ball.get()));
  EXPECT_EQ(segmentOf(ring(1), 0), nullptr);
  EXPECT_TRUE(played(sounds(), "glass_smash.wav"));
  // 105 x (pi / 2) / 30 = 5.5: six shards 30 points apart on the outer edge,
  // from where the segment starts on screen.
  const std::vector<engine::Node*> shards = shardsOut();
  ASSERT_EQ(shards.size(), 6u);
  const float spacing = (kPi / 2.0f) / 5.5f;
  for (std::size_t k = 0; k < shards.size(); ++k) {
    const engine::Vec2 offset = shards[k]->getPosition() - centre();
    EXPECT_NEAR(offset.length(), 105.0f, 1e-2f);
    const float expected = static_cast<float>(k) * spacing - turned;
    EXPECT_NEAR(std::remainder(std::atan2(offset.y, offset.x) - expected, 2.0f * kPi), 0.0f, 1e-3f) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(RingTurns, ShatterTest, ::testing::Values(0.0f, 30.0f, 400.0f, -45.0f));

TEST_F(CollisionTest, ADoubleSegmentTurnsBreakableInTheBreakableColourThenBreaks) {
  play(kDouble);
  holdRings();
  const engine::RefPtr<Ball> first(ballStepping(40.0f, 35.0f, segmentMiddle(0, 4)));
  ASSERT_TRUE(layer()->checkCollisionR(first.get()));
  ShellSegment* segment = segmentOf(ring(0), 0);
  ASSERT_NE(segment, nullptr);
  EXPECT_EQ(segment->shellType, 0);
  ASSERT_EQ(segment->getChildrenCount(), 1u);
  auto* shape = dynamic_cast<engine::DrawNode*>(segment->getChildren().front());
  ASSERT_NE(shape, nullptr);
  ASSERT_FALSE(shape->getVertices().empty());
  const engine::Color4B breakable = engine::toColor4B(GameMapRing::getSegmentColorForCode(0));
  for (const engine::Vertex& vertex : shape->getVertices()) EXPECT_EQ(vertex.color, breakable);
  EXPECT_EQ(ring(0)->getChildrenCount(), 4u);

  const engine::RefPtr<Ball> second(ballStepping(40.0f, 35.0f, segmentMiddle(0, 4)));
  ASSERT_TRUE(layer()->checkCollisionR(second.get()));
  EXPECT_EQ(segmentOf(ring(0), 0), nullptr);
  EXPECT_EQ(ring(0)->getChildrenCount(), 3u);
}

TEST_F(CollisionTest, OnATerminationMapHittingTheSecondRingKillsEvenOnABreakableSegment) {
  play(kTerm);
  holdRings();
  const engine::RefPtr<Ball> ball(ballStepping(40.0f, 35.0f, segmentMiddle(0, 4)));
  ASSERT_TRUE(layer()->checkCollisionR(ball.get()));
  expectDeath(sounds());
  EXPECT_EQ(ring(0)->getChildrenCount(), 4u) << "nothing breaks";
  EXPECT_EQ(ball->getParent(), nullptr);
}

TEST_F(CollisionTest, OnATerminationMapTheOuterRingGoesWhenOnlyDeadlySegmentsAreLeft) {
  play(kTermOuter);
  holdRings();
  ASSERT_EQ(ringCount(), 2u);
  const float halfMarker = layer()->terminationMarker->getContentSize().width * 0.5f;
  ASSERT_GT(halfMarker, 0.0f);
  const engine::RefPtr<Ball> ball(ballStepping(100.0f, 95.0f, segmentMiddle(0, 3)));
  ASSERT_TRUE(layer()->checkCollisionR(ball.get()));
  expectNoDeath(sounds());
  EXPECT_EQ(ringCount(), 1u) << "two deadly segments left: the ring is gone";
  step(0.35f);
  // The marker shrinks to the inner edge of ring 0 minus one ring width: 45 - 2 x 20.
  EXPECT_NEAR(layer()->terminationMarker->getScale(), 5.0f / halfMarker, 1e-4f);
}

TEST_F(CollisionTest, OnATerminationMapTheLastRingGoesWithItsLastSegmentAndTheMarkerVanishes) {
  play(kTermOne);
  holdRings();
  const engine::RefPtr<Ball> ball(ballStepping(40.0f, 35.0f, 1.0f));
  ASSERT_TRUE(layer()->checkCollisionR(ball.get()));
  EXPECT_EQ(ringCount(), 0u);
  step(0.35f);
  EXPECT_FLOAT_EQ(layer()->terminationMarker->getScale(), 0.0f);
}

TEST_F(CollisionTest, OnARevertMapTheFirstHitReversesTheRingAndTheSecondRestoresIt) {
  play(kRevert);  // 0.2 turns every 4 s: 18 degrees a second
  engine::Node* node = ring(0);
  EXPECT_NEAR(turnOver(node, 0.5f), 9.0f, 0.05f);
  const engine::RefPtr<Ball> first(ballStepping(40.0f, 35.0f, 0.3f));
  ASSERT_TRUE(layer()->checkCollisionR(first.get()));
  ASSERT_NE(node->getActionByTag(HelloWorld::kRingReversedTurnTag), nullptr);
  EXPECT_NEAR(turnOver(node, 0.5f), -9.0f, 0.05f)
      << "the hit stops the built-sense turn, which carries HelloWorld::kRingTurnTag";
  const engine::RefPtr<Ball> second(ballStepping(40.0f, 35.0f, 2.3f));
  ASSERT_TRUE(layer()->checkCollisionR(second.get()));
  EXPECT_NEAR(turnOver(node, 0.5f), 9.0f, 0.05f);
  EXPECT_EQ(node->getChildrenCount(), 2u);
}

TEST_F(CollisionTest, ARevertHitDuringAnExpansionScaleLeavesTheRebuildItsRing) {
  play(kRevertExpand);
  const engine::RefPtr<Ball> centreBall(placeBall(centre(), centre()));
  layer()->ballHitCenter(centreBall.get());  // ring 2 is pushed out, ring 1 shown
  step(0.2f);
  const engine::RefPtr<Ball> ball(ballStepping(40.0f, 35.0f, 0.3f));
  ASSERT_TRUE(layer()->checkCollisionR(ball.get()));
  ASSERT_EQ(ring(2)->getChildrenCount(), 3u) << "the pushed ring is tested first";
  step(0.5f);
  ASSERT_EQ(ringCount(), 3u);
  engine::Node* rebuilt = ring(2);
  ASSERT_EQ(rebuilt->getChildrenCount(), 3u) << "the broken segment stays broken";
  EXPECT_FLOAT_EQ(rebuilt->getScale(), 1.0f);
  for (engine::Node* child : rebuilt->getChildren()) {
    EXPECT_FLOAT_EQ(static_cast<ShellSegment*>(child)->radius, kStartRadius + kRingDistance);
  }
  EXPECT_GT(turnOver(rebuilt, 0.5f), 8.0f) << "a rebuilt ring turns in its built sense";
}

TEST_F(CollisionTest, OnAColourMapABallOfAnotherColourKillsAndItsOwnColourBreaks) {
  play(kColourRing);
  holdRings();
  const float middleOfGreen = kPi + (kPi - HelloWorld::kSegmentGap) * 0.5f;
  const engine::RefPtr<Ball> red(ballStepping(40.0f, 35.0f, middleOfGreen));
  red->colorCode = 64;
  ASSERT_TRUE(layer()->checkCollisionR(red.get()));
  expectDeath(sounds());
  EXPECT_EQ(ring(0)->getChildrenCount(), 2u);
}

TEST_F(CollisionTest, OnAColourMapABallBreaksASegmentOfItsOwnColour) {
  play(kColourRing);
  holdRings();
  const float middleOfGreen = kPi + (kPi - HelloWorld::kSegmentGap) * 0.5f;
  const engine::RefPtr<Ball> green(ballStepping(40.0f, 35.0f, middleOfGreen));
  green->colorCode = 65;
  ASSERT_TRUE(layer()->checkCollisionR(green.get()));
  expectNoDeath(sounds());
  EXPECT_EQ(segmentOf(ring(0), 1), nullptr);
  EXPECT_NE(segmentOf(ring(0), 0), nullptr);
}

struct GoRoundCase {
  const char* name;
  bool inFlight;  // the launcher's own ball
  bool comesBack;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const GoRoundCase& c, std::ostream* os) {
  *os << c.name;
}

class GoRoundHitTest : public CollisionTest, public ::testing::WithParamInterface<GoRoundCase> {};

TEST_P(GoRoundHitTest, TheLaunchersBallReturnsInsteadOfBursting) {
  play(kRound);
  holdRings();
  layer()->ballQueueNode->removeAllChildren();
  layer()->ballInFlight = GetParam().inFlight;
  const engine::RefPtr<Ball> ball(ballStepping(40.0f, 35.0f, segmentMiddle(0, 4)));
  const engine::Vec2 launcher = layer()->ballQueueNode->convertToWorldSpace({0.0f, 0.0f});
  const float distance = (ball->getPosition() - launcher).length();
  ASSERT_TRUE(layer()->checkCollisionR(ball.get()));
  EXPECT_EQ(segmentOf(ring(0), 0), nullptr) << "the segment breaks either way";
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 0u);
  if (GetParam().comesBack) {
    ASSERT_EQ(ball->getParent(), layer()->ballQueueNode);
    EXPECT_NEAR(ball->getPositionX(), 0.0f, 1e-3f);
    EXPECT_NEAR(ball->getPositionY(), distance, 1e-2f);
    const float returnTime = distance / (0.4f * visible().width) * 0.2f;
    step(returnTime + 0.05f);
    EXPECT_EQ(ball->getPosition(), (engine::Vec2{0.0f, 0.0f}));
    EXPECT_FALSE(layer()->ballInFlight);
  } else {
    EXPECT_EQ(ball->getParent(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Balls, GoRoundHitTest,
                         ::testing::Values(GoRoundCase{"LaunchersBall", true, true},
                                           GoRoundCase{"BallNotOut", false, false}),
                         caseName<GoRoundCase>);

// --- the line test ----------------------------------------------------------------------

struct LineCase {
  const char* name;
  int segmentIndex;  // of the line "212"
  bool kills;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class LineHitTest : public CollisionTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineHitTest, ALineSegmentBreaksAtTheFirstHitUnlessItIsDeadly) {
  play(kLine);
  step(0.5f);  // the line has arrived
  engine::Node* line = layer()->linesNode->getChildren().at(0);
  auto* segment = segmentOf(line, GetParam().segmentIndex);
  ASSERT_NE(segment, nullptr);
  const engine::Size size = segment->getContentSize();
  const engine::Vec2 mark = segment->convertToWorldSpace({size.width * 0.5f, size.height / 3.0f});
  const engine::RefPtr<Ball> ball(placeBall(mark, mark - engine::Vec2{0.0f, 1.0f}));
  ASSERT_TRUE(layer()->checkCollisionR(ball.get()));
  EXPECT_EQ(ball->getParent(), nullptr) << "a ball always bursts on a line";
  const std::string log = sounds();
  if (GetParam().kills) {
    expectDeath(log);
    EXPECT_EQ(segmentOf(line, GetParam().segmentIndex), segment);
    EXPECT_TRUE(shardsOut().empty());
  } else {
    expectNoDeath(log);
    EXPECT_TRUE(played(log, "glass_smash.wav"));
    EXPECT_EQ(segmentOf(line, GetParam().segmentIndex), nullptr);
    // One shard every 30 points along its top edge: 465.6 wide gives 15.
    const std::vector<engine::Node*> shards = shardsOut();
    ASSERT_EQ(shards.size(), 15u);
    EXPECT_NEAR(shards.front()->getPositionX(), mark.x - size.width * 0.5f, 1e-2f);
    EXPECT_NEAR(shards.front()->getPositionY(), mark.y + size.height / 3.0f, 1e-2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Segments, LineHitTest,
                         ::testing::Values(LineCase{"DoubleBreaksAtOnce", 0, false},
                                           LineCase{"DeadlyKills", 1, true}),
                         caseName<LineCase>);

// The go-round ball is the only ball; a line bursts it like any ball, and a
// new one waits at the launcher so the player can go on shooting.
TEST_F(CollisionTest, AGoRoundBallBurstOnALineIsReplacedAtTheLauncher) {
  play(kRoundLine);
  step(0.5f);
  layer()->shotRequested = true;
  step(kFrame);
  ASSERT_TRUE(layer()->ballInFlight);
  ASSERT_EQ(layer()->ballQueueNode->getChildrenCount(), 0u);
  engine::Node* line = layer()->linesNode->getChildren().at(0);
  auto* segment = segmentOf(line, 0);
  const engine::Size size = segment->getContentSize();
  const engine::Vec2 mark = segment->convertToWorldSpace({size.width * 0.5f, size.height / 3.0f});
  auto* ball = static_cast<Ball*>(layer()->ballsNode->getChildren().at(0));
  ball->setPosition(mark);
  ball->lastPos = mark - engine::Vec2{0.0f, 1.0f};
  ASSERT_TRUE(layer()->checkCollisionWithLineMode(ball));
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 0u) << "the ball burst";
  EXPECT_FALSE(layer()->ballInFlight);
  ASSERT_EQ(layer()->ballQueueNode->getChildrenCount(), 1u);
  layer()->shotRequested = true;
  step(kFrame);
  EXPECT_TRUE(layer()->ballInFlight) << "the next shot leaves";
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 1u);
}

struct LineBoxCase {
  const char* name;
  float dx;     // from the box's middle
  float y;      // of the ball, from the box's middle
  float yPrev;  // of the previous position, from the box's middle
  bool hit;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const LineBoxCase& c, std::ostream* os) {
  *os << c.name;
}

class LineBoxTest : public CollisionTest, public ::testing::WithParamInterface<LineBoxCase> {};

// The box of a segment 20 high: from 20/3 below to 20/3 above its marked point,
// upright, as wide as the segment. The ball hits it when it is below the top
// and its next step (extrapolated) reaches above the bottom.
TEST_P(LineBoxTest, TheLineTestUsesAnUprightBoxAroundTheSegment) {
  play(kLine);
  step(0.5f);
  engine::Node* line = layer()->linesNode->getChildren().at(0);
  auto* segment = segmentOf(line, 2);
  const engine::Size size = segment->getContentSize();
  line->stopAllActions();
  for (engine::Node* child : line->getChildren()) child->stopAllActions();
  const engine::Vec2 mark = segment->convertToWorldSpace({size.width * 0.5f, size.height / 3.0f});
  const LineBoxCase& c = GetParam();
  const float dx = c.dx * size.width * 0.5f;
  const engine::RefPtr<Ball> ball(placeBall(mark + engine::Vec2{dx, c.y}, mark + engine::Vec2{dx, c.yPrev}));
  EXPECT_EQ(layer()->checkCollisionWithLineMode(ball.get()), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, LineBoxTest,
    ::testing::Values(LineBoxCase{"Inside", 0.0f, 0.0f, -1.0f, true},
                      LineBoxCase{"AtTheLeftEdge", -0.999f, 0.0f, -1.0f, true},
                      LineBoxCase{"BeyondTheRightEdge", 1.01f, 0.0f, -1.0f, false},
                      LineBoxCase{"AboveTheTop", 0.0f, 7.0f, 6.0f, false},
                      LineBoxCase{"BelowWithTheNextStepInside", 0.0f, -8.0f, -10.0f, true},
                      LineBoxCase{"BelowWithTheNextStepShort", 0.0f, -12.0f, -14.0f, false}),
    caseName<LineBoxCase>);

}  // namespace
