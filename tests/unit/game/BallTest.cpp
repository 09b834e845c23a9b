// The ball feed and flight of the game scene: where the next ball comes from,
// what a tap fires, how a ball moves each frame and how the go-round ball
// comes back to its launcher.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "tests/unit/game/PlayFixture.h"

namespace {

using BallTest = PlayFixture;

// A new ball's lastPos is the origin, so whatever launches or places a ball has to set lastPos as
// well, or the first collision test would look back to the screen's corner.
TEST_F(BallTest, ABallIsTheBulletSpriteWithItsTagAndNoColourCode) {
  const engine::RefPtr<Ball> ball(Ball::createBall());
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->getTag(), 3412);
  EXPECT_EQ(ball->colorCode, 0);
  EXPECT_EQ(ball->lastPos, (engine::Vec2{0.0f, 0.0f}));
  EXPECT_GT(ball->getContentSize().width, 0.0f);
}

// The two times differ only for frames of zero or negative length, where the ball still has to
// move on.
struct PlainStep {
  const char* name;
  float dt;            // the frame time given
  float secondsMoved;  // the time the ball moves for
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const PlainStep& c, std::ostream* os) {
  *os << c.name;
}

class PlainFlightTest : public PlayFixture, public ::testing::WithParamInterface<PlainStep> {};

TEST_P(PlainFlightTest, APlainBallRisesStraightUpAtTheCentresHeightPerBallSpeed) {
  play(kOpen);
  const float cx = centre().x;
  Ball* ball = placeBall({cx, 128.0f}, {cx, 128.0f});
  ASSERT_NE(ball, nullptr);
  // False means that the flight goes on; moveBall returns true once the ball has reached the
  // centre.
  EXPECT_FALSE(layer()->moveBall(ball, GetParam().dt));
  // ballSpeed is a time, not a speed: the seconds a ball needs to cover the centre's height. With
  // the centre at 1226.67 points and 1.5 s this is about 818 points a second, so the 0.1 s case
  // rises by about 82 points.
  const float speed = centre().y / MapReader::getInstance()->ballSpeed;
  EXPECT_NEAR(ball->getPositionY(), 128.0f + GetParam().secondsMoved * speed, 1e-3f);
  EXPECT_FLOAT_EQ(ball->getPositionX(), cx);
  EXPECT_EQ(ball->lastPos, ball->getPosition()) << "the collision test recorded where it was";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, PlainFlightTest,
                         ::testing::Values(PlainStep{"Tenth", 0.1f, 0.1f}, PlainStep{"Half", 0.5f, 0.5f},
                                           // a frame without time counts as 0.01 s, as does a negative one
                                           PlainStep{"ZeroCountsAsAHundredth", 0.0f, 0.01f},
                                           PlainStep{"NegativeCountsAsAHundredth", -0.2f, 0.01f}),
                         caseName<PlainStep>);

// From 128 to the centre at 1226.67 is 1098.67 points, which at about 818 points a second takes
// 1.34 s. The steps below stop shortly before and shortly after that time.
TEST_F(BallTest, APlainBallFromTheBannerHeightTakesAbout134SecondsToTheCentre) {
  setHost("missing", "getBannerRatio");  // launch height 128
  play(kOpen);
  step(0.8f);
  ASSERT_EQ(layer()->launchHeight, 128);
  const float speed = centre().y / MapReader::getInstance()->ballSpeed;
  EXPECT_NEAR(speed, 817.3f, 1.0f);  // centre at 1226 + 2/3 points, ball speed 1.5 s

  tap(480.0f, 300.0f);
  // The tap is acted on in the frame step, so a step has to follow before the ball can be looked
  // for.
  step(kFrame);
  ASSERT_EQ(layer()->ballsNode->getChildrenCount(), 1u);
  auto* ball = static_cast<Ball*>(layer()->ballsNode->getChildren().front());
  EXPECT_GT(ball->getPositionY(), 128.0f) << "fired and moved in the same frame";
  // Two frames of travel as the upper limit: the ball must have moved, but not have been advanced
  // several times in its first frame.
  EXPECT_LT(ball->getPositionY(), 128.0f + 2.0f * speed * kFrame);
  step(1.25f);
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 1u) << "still short of the centre after 1.27 s";
  step(0.12f);
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 0u) << "at the centre by 1.39 s";
  EXPECT_TRUE(layer()->inputLocked) << "the map is cleared";
}

TEST_F(BallTest, APlainShotStartsBelowTheCentreAtTheLaunchHeightInTheBallColour) {
  play(kOpen);
  // A height set by hand, so that the check below shows the shot reading this field when it fires.
  layer()->launchHeight = 200;
  layer()->shotBall();
  ASSERT_EQ(layer()->ballsNode->getChildrenCount(), 1u);
  auto* ball = static_cast<Ball*>(layer()->ballsNode->getChildren().front());
  const MapReader* reader = MapReader::getInstance();
  // The colour schemes are looked up by level number, which is one more than the selected submap's
  // index.
  EXPECT_EQ(ball->getColor(), reader->getShemeForLevel(reader->selectedSubmap + 1).ball);
  EXPECT_FLOAT_EQ(ball->getPositionX(), centre().x);
  EXPECT_FLOAT_EQ(ball->getPositionY(), 200.0f);
  // Its first collision test looks back at the launch point, not at the screen's corner.
  EXPECT_EQ(ball->lastPos, ball->getPosition());
}

TEST_F(BallTest, APlainBallThatOvershootsTheCentreIsMirroredBelowItBeforeTheLastTest) {
  play(kOpen);
  const float cy = centre().y;
  const float dt = 0.1f;
  const float rise = dt * cy / MapReader::getInstance()->ballSpeed;
  // One step of `rise` from here ends 10 points above the centre. Mirrored, that is 10 points
  // below it, the height expected after the move.
  const float startY = cy - rise + 10.0f;
  // The reference keeps the ball alive when the centre hit removes it from its parent, since it is
  // still examined afterwards.
  const engine::RefPtr<Ball> ball(placeBall({centre().x, startY}, {centre().x, startY}));
  EXPECT_TRUE(layer()->moveBall(ball.get(), dt));
  EXPECT_NEAR(ball->getPositionY(), cy - 10.0f, 1e-3f);
  EXPECT_EQ(ball->lastPos, ball->getPosition());
  EXPECT_EQ(ball->getParent(), nullptr) << "the centre hit took it out of the flight";
}

TEST_F(BallTest, AGoRoundBallFliesStraightAtTheCentreAndEndsWhenItPassesIt) {
  play(kRoundExpand);  // empty rings: nothing in the way
  // The ball is placed by hand and not fired, so the flag a shot would have set is set here.
  layer()->ballInFlight = true;
  const float speed = centre().y / MapReader::getInstance()->ballSpeed;
  const engine::Vec2 from = around(300.0f, 0.5f);
  const engine::RefPtr<Ball> ball(placeBall(from, from));
  EXPECT_FALSE(layer()->moveBall(ball.get(), 0.1f));
  const engine::Vec2 moved = ball->getPosition() - from;
  EXPECT_NEAR(moved.length(), 0.1f * speed, 1e-2f);
  // The distance left shrinks by the full step length, so none of the movement went sideways.
  EXPECT_NEAR((centre() - ball->getPosition()).length(), 300.0f - 0.1f * speed, 1e-2f);
  // The cross product of two vectors is zero when they lie on one line; the tolerance allows for
  // float error in a product of large lengths.
  EXPECT_NEAR(moved.cross(centre() - from), 0.0f, 1e-1f) << "along the line to the centre";

  // The next steps carry it past the centre: the flight ends there.
  bool ended = false;
  // The limit of ten steps makes a flight that never ends fail the check below and not hang the
  // test.
  for (int frame = 0; frame < 10 && !ended; ++frame) ended = layer()->moveBall(ball.get(), 0.1f);
  EXPECT_TRUE(ended);
  // Unlike a plain ball, which loses its parent at the centre, this one goes back to the queue
  // node to be used again.
  EXPECT_EQ(ball->getParent(), layer()->ballQueueNode) << "the expansion step sends it back";
}

TEST_F(BallTest, OnAColourMapTheColumnMovesUpAndATapWithTheColumnUsedUpDoesNothing) {
  play(kColourNoCentre);
  ASSERT_EQ(layer()->ballQueueNode->getChildrenCount(), 1u);
  auto* waiting = static_cast<Ball*>(layer()->ballQueueNode->getChildren().front());
  // The waiting ball's position is relative to the queue node. Its place on screen has to be read
  // before the shot, which moves the same ball over to ballsNode.
  const engine::Vec2 launch = waiting->convertToWorldSpace(waiting->getAnchorPointInPoints());
  const engine::Color3B colour = waiting->getColor();

  layer()->shotBall();
  ASSERT_EQ(layer()->ballsNode->getChildrenCount(), 1u);
  auto* ball = static_cast<Ball*>(layer()->ballsNode->getChildren().front());
  EXPECT_EQ(ball, waiting);
  EXPECT_EQ(ball->getColor(), colour) << "a colour ball keeps its colour";
  EXPECT_NEAR(ball->getPositionX(), launch.x, 1e-3f);
  EXPECT_NEAR(ball->getPositionY(), launch.y, 1e-3f);
  EXPECT_EQ(ball->lastPos, ball->getPosition());
  EXPECT_EQ(layer()->ballQueueNode->getChildrenCount(), 0u);

  // Set by hand as a marker: a shot that passes the checks clears it, even with no ball to fire,
  // while a refused one leaves it set.
  layer()->continuePending = true;
  tap(480.0f, 300.0f);
  step(kFrame);
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 1u) << "nothing more to fire";
  EXPECT_FALSE(layer()->continuePending) << "the tap passed the checks and was spent";
}

TEST_F(BallTest, TheFirstTapOnAFreshMapSendsTheTutorialDownEvenWithoutABall) {
  play(kColourNoCentre);
  ASSERT_TRUE(layer()->mapFresh);
  layer()->ballQueueNode->removeAllChildren();  // the frame step of this tap finds nothing to fire
  tap(480.0f, 300.0f);
  step(0.6f);
  EXPECT_FALSE(layer()->mapFresh);
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 0u);
  engine::Node* holder = layer()->getChildByTag(HelloWorld::kTutorialHolderTag);
  ASSERT_NE(holder, nullptr);
  // By now the holder has moved down to half a screen height below zero.
  EXPECT_NEAR(holder->getPositionY(), -0.5f * visible().height, 1e-2f);
}

// One reason to refuse a shot. The lock function switches just that state on in a game that is
// otherwise ready to fire; lambdas without captures convert to this plain pointer.
struct Refusal {
  const char* name;
  void (*lock)(HelloWorld&);
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

class RefusedShotTest : public PlayFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedShotTest, AShotIsRefusedWhilePlayDoesNotAllowIt) {
  play(kOpen);
  GetParam().lock(*layer());
  layer()->continuePending = true;
  layer()->shotBall();
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 0u);
  // An empty ballsNode alone could also mean that there was nothing to fire. The marker and
  // mapFresh left as they were show that the shot returned before it changed any state.
  EXPECT_TRUE(layer()->continuePending) << "refused before anything changed";
  EXPECT_TRUE(layer()->mapFresh);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, RefusedShotTest,
    ::testing::Values(Refusal{"inputLocked", [](HelloWorld& game) { game.inputLocked = true; }},
                      Refusal{"ballInFlight", [](HelloWorld& game) { game.ballInFlight = true; }},
                      Refusal{"gameOverShown", [](HelloWorld& game) { game.gameOverShown = true; }},
                      Refusal{"mapNotReady", [](HelloWorld& game) { game.mapReady = false; }},
                      Refusal{"startButtonEnabled",
                              [](HelloWorld& game) { game.titleStartItem->setEnabled(true); }}),
    caseName<Refusal>);

TEST_F(BallTest, OnAGoRoundMapASecondTapWhileTheBallIsOutDoesNothing) {
  play(kRound);
  ASSERT_EQ(layer()->ballQueueNode->getChildrenCount(), 1u);
  tap(480.0f, 300.0f);
  step(kFrame);
  ASSERT_EQ(layer()->ballsNode->getChildrenCount(), 1u);
  EXPECT_TRUE(layer()->ballInFlight);
  // The first shot has already spent the marker, so it is set again to tell whether the second tap
  // gets through.
  layer()->continuePending = true;
  tap(480.0f, 300.0f);
  step(kFrame);
  EXPECT_TRUE(layer()->continuePending) << "refused while the ball is out";
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 1u);
}

TEST_F(BallTest, AfterASegmentHitTheGoRoundBallComesBackAndTheNextTapWorksFrom70Percent) {
  play(kRound);
  tap(480.0f, 300.0f);
  step(kFrame);
  ASSERT_EQ(layer()->ballsNode->getChildrenCount(), 1u);
  auto* ball = static_cast<Ball*>(layer()->ballsNode->getChildren().front());
  // Ends when the ball leaves ballsNode; after 120 frames without a hit the next assertion fails.
  for (int frame = 0; frame < 120 && ball->getParent() == layer()->ballsNode; ++frame) step(kFrame);
  ASSERT_EQ(ball->getParent(), layer()->ballQueueNode) << "it broke a segment and came back";
  EXPECT_EQ(ring(0)->getChildrenCount(), 3u);
  EXPECT_FLOAT_EQ(ball->getPositionX(), 0.0f);
  // Back in the queue node, x is 0 and y is the distance still to go to the launcher.
  const float distance = ball->getPositionY();
  // The ring's inner edge is 25 from the centre, the launcher 384: the ball
  // stands about 300 away on the launcher's axis.
  EXPECT_GT(distance, 384.0f - 65.0f - 30.0f);
  EXPECT_LT(distance, 384.0f - 25.0f + 1.0f);
  // The way home runs at 0.4 of the visible width per 0.2 s. If that width share is 384 points, a
  // ball 300 points away needs 300 / 384 * 0.2, about 0.156 s.
  const float returnTime = distance / (0.4f * visible().width) * 0.2f;
  EXPECT_TRUE(layer()->ballInFlight);

  step(0.5f * returnTime);
  EXPECT_TRUE(layer()->ballInFlight);
  // At half the return time plus the frame that handles the tap, the ball must still be short of
  // the 70 percent from which it can be fired.
  tap(480.0f, 300.0f);
  step(kFrame);
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 0u) << "too early";

  // Takes off the half and the single frame already stepped, so the ball is now at 90 percent of
  // its return: past the 70 percent mark but not yet home.
  step(0.9f * returnTime - 0.5f * returnTime - kFrame);
  EXPECT_FALSE(layer()->ballInFlight);
  EXPECT_GT(ball->getPositionY(), 0.0f) << "not quite home yet";
  tap(480.0f, 300.0f);
  step(kFrame);
  EXPECT_EQ(ball->getParent(), layer()->ballsNode) << "fired again from where it was";
}

}  // namespace
