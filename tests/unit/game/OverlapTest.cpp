// Two flows of the game scene overlapping in time: skip, back, start and the
// game-over buttons pressed while a map is built, a ball flies, a winning
// animation runs, the stage-cleared band waits or the game-over box is up.
// Each ends in one sound state: the store holds exactly the cleared maps and
// the scene can shoot again (or offers a button, or has left).
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "game/Ball.h"
#include "level/ColorScheme.h"
#include "level/MapReader.h"
#include "tests/unit/game/FlowScene.h"

namespace {

/// The game scene over tests/data/game/overlap-maps.xml: classic positions 0
/// and 1 open (every ball clears them), 2 a colour map whose one ball breaks
/// the ring and cannot clear it, 3 a deadly ring all round, 4 open and last.
/// Positions 0 and 1 have one scheme, 2 on another. No ring turns.
class OverlapTest : public GameSceneFixture {
protected:
  static constexpr float kBuilt = 1.0f;     // from the start (or a switch) until shooting is unlocked
  static constexpr float kFlight = 1.5f;    // a plain ball from the bottom to the centre
  static constexpr float kWinning = 0.98f;  // from the centre hit to the stage-cleared step

  void SetUp() override {
    GameSceneFixture::SetUp();
    if (HasFatalFailure()) return;
    MapReader* reader = MapReader::create("overlap-maps.xml");
    ASSERT_NE(reader, nullptr);
    MapReader::resetInstance(reader);
  }

  void play(int position) {
    start(position);
    step(kBuilt);
    ASSERT_FALSE(layer()->inputLocked);
  }
  static void fire() { tap(visible().width * 0.5f, visible().height * 0.3f); }
  /// Fires one ball on an open map and runs until its winning animation is half-way.
  void fireAndHitCentre() {
    fire();
    step(kFlight + 0.5f);
    // The centre was hit: input stays locked, no ball flies, the start button is yet to come.
    ASSERT_TRUE(layer()->inputLocked);
    ASSERT_EQ(layer()->ballsNode->getChildrenCount(), 0u);
    ASSERT_FALSE(layer()->titleStartItem->isEnabled());
  }
  static bool done(const char* name) {
    return engine::KeyValueStore::instance().getBoolForKey(std::string("com.zup.yulox.d.") + name);
  }
  static int ratingCount() { return engine::KeyValueStore::instance().getIntegerForKey("zup.yulox.rate.c"); }
  static std::string runningSceneName() {
    return engine::Director::getInstance().getRunningScene()->getName();
  }
  static void pressBackKey() {
    engine::Director::getInstance().getEventDispatcher().dispatchKeyReleased(engine::KeyCode::Back);
  }
  /// A shot leaves within a second (a ball flies or the go-round/colour feed moved).
  void expectShotWithin1s() {
    for (int frame = 0; frame < 60 && layer()->inputLocked; ++frame) step(kFrame);
    const std::size_t before = layer()->ballsNode->getChildrenCount();
    fire();
    step(kFrame);
    EXPECT_EQ(layer()->ballsNode->getChildrenCount(), before + 1) << "the scene takes a shot";
  }
};

// --- a winning animation meets skip, back and the back key ------------------------------------

TEST_F(OverlapTest, SkipDuringTheWinningAnimationStoresTheClearedMapOnceAndMovesOnOnce) {
  play(0);
  fireAndHitCentre();
  layer()->topMenuRightPressed();
  EXPECT_TRUE(done("ov-open-0"));
  EXPECT_FALSE(done("ov-open-1")) << "skip marks nothing done";
  EXPECT_EQ(ratingCount(), 1);
  EXPECT_EQ(layer()->mapIndex, 1);
  step(kWinning + kBuilt);
  EXPECT_EQ(MapReader::getInstance()->selectedSubmap, 1) << "the selection moved on once";
  EXPECT_EQ(layer()->mapIndex, 1);
  EXPECT_FALSE(done("ov-open-1"));
  EXPECT_EQ(ratingCount(), 1) << "counted once";
  EXPECT_FALSE(layer()->titleStartItem->isEnabled()) << "no stage-cleared wait for a skipped-to map";
  expectShotWithin1s();
}

TEST_F(OverlapTest, SkipOnTheLastMapDuringTheWinningAnimationStoresItAndLeavesOnce) {
  play(4);
  fireAndHitCentre();
  layer()->topMenuRightPressed();
  EXPECT_TRUE(done("ov-open-4"));
  (void)engine::AudioEngine::takePlayLog();
  step(kWinning);
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "") << "no late burst, no second way out";
  EXPECT_EQ(ratingCount(), 1);
  EXPECT_EQ(runningSceneName(), "title");
}

struct LeaveCase {
  const char* name;
  bool key;  // the back key, else the back button
};

class BackDuringTheWinningAnimation : public OverlapTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(BackDuringTheWinningAnimation, StoresTheClearBeforeTheSceneGoes) {
  play(0);
  fireAndHitCentre();
  if (GetParam().key) {
    pressBackKey();
  } else {
    layer()->topMenuLeftPressed();
  }
  EXPECT_TRUE(done("ov-open-0"));
  EXPECT_EQ(ratingCount(), 1);
  step(kWinning);
  EXPECT_EQ(runningSceneName(), "title");
  EXPECT_FALSE(done("ov-open-1"));
  EXPECT_EQ(ratingCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Leaving, BackDuringTheWinningAnimation,
                         ::testing::Values(LeaveCase{"BackButton", false}, LeaveCase{"BackKey", true}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// --- a map switch meets flying balls and the game-over box -------------------------------------

struct FlyingCase {
  const char* name;
  int from;  // the map the ball is fired on; skip leads to from + 1
};

class SkipWithABallInFlight : public OverlapTest, public ::testing::WithParamInterface<FlyingCase> {};

TEST_P(SkipWithABallInFlight, RemovesItSoNothingOfTheOldMapTouchesTheNext) {
  play(GetParam().from);
  fire();
  step(0.5f);
  ASSERT_EQ(layer()->ballsNode->getChildrenCount(), 1u);
  layer()->topMenuRightPressed();
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 0u);
  step(kFlight + kWinning + kBuilt);
  EXPECT_EQ(layer()->mapIndex, GetParam().from + 1);
  EXPECT_FALSE(layer()->gameOverShown) << "the old ball did not die on the new rings";
  EXPECT_FALSE(layer()->titleStartItem->isEnabled()) << "the old ball did not clear the new map";
  EXPECT_FALSE(done("ov-open-1"));
  EXPECT_EQ(ratingCount(), 0);
  expectShotWithin1s();
}

INSTANTIATE_TEST_SUITE_P(Switching, SkipWithABallInFlight,
                         ::testing::Values(FlyingCase{"OntoAnOpenMap", 0}, FlyingCase{"OntoADeadlyRing", 2}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(OverlapTest, SkipWhileTheGameOverBoxIsUpClosesItAndTheNextMapStartsFresh) {
  play(3);
  fire();
  step(kFlight);
  ASSERT_TRUE(layer()->gameOverShown);
  layer()->continuePending = true;  // as a continue taken on the way would leave it
  layer()->topMenuRightPressed();
  EXPECT_FALSE(layer()->gameOverShown);
  EXPECT_FALSE(layer()->gameOverMenu->isEnabled()) << "Continue cannot be spent on the next map";
  EXPECT_FALSE(layer()->continuePending);
  step(kBuilt);
  EXPECT_EQ(layer()->mapIndex, 4);
  EXPECT_FALSE(layer()->continueUsed);
  EXPECT_FALSE(layer()->gameOverBox->isVisible()) << "the box has slid away";
  expectShotWithin1s();
}

// --- a colour map out of balls -------------------------------------------------------------------

TEST_F(OverlapTest, AColourMapWhoseLastBallBrokeWithoutAClearIsLostAndContinueRebuildsItsColumn) {
  play(2);
  ASSERT_EQ(layer()->ballQueueNode->getChildrenCount(), 1u);
  (void)engine::AudioEngine::takePlayLog();
  fire();
  step(kFlight);
  ASSERT_EQ(layer()->mapNode->getChildren().at(0)->getChildrenCount(), 0u) << "the ball broke the ring";
  EXPECT_TRUE(layer()->gameOverShown) << "nothing is left to fire: the attempt is lost";
  EXPECT_NE(engine::AudioEngine::takePlayLog().find("game_over.wav"), std::string::npos);

  layer()->gameOverButton1Pressed();  // Continue
  EXPECT_FALSE(layer()->gameOverShown);
  step(kBuilt);
  EXPECT_EQ(layer()->ballQueueNode->getChildrenCount(), 1u) << "the column is full again";
  EXPECT_EQ(layer()->mapNode->getChildren().at(0)->getChildrenCount(), 1u) << "and the ring whole";
  EXPECT_FALSE(layer()->continueUsed) << "as after Restart";
  expectShotWithin1s();
}

// --- the next map's colours --------------------------------------------------------------------

/// The colour the centre target takes for `scheme`: its ball colour darkened to 93 %.
engine::Color3B targetColourOf(const ColorScheme& scheme) {
  const auto shade = [](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * 0.93f); };
  return {shade(scheme.ball.r), shade(scheme.ball.g), shade(scheme.ball.b)};
}

TEST_F(OverlapTest, AStartPressedWithinTheTintOfAClearLeavesTheTargetInTheNewMapsColour) {
  const ColorScheme before = MapReader::getInstance()->getShemeForLevel(2);
  const ColorScheme after = MapReader::getInstance()->getShemeForLevel(3);
  ASSERT_NE(targetColourOf(before), targetColourOf(after)) << "the fixture changes scheme at position 2";
  play(1);
  fire();
  for (int frame = 0; frame < 300 && !layer()->titleStartItem->isEnabled(); ++frame) step(kFrame);
  ASSERT_TRUE(layer()->titleStartItem->isEnabled());
  step(0.1f);
  layer()->menuButtonPlayPressed();
  step(1.0f);
  EXPECT_EQ(layer()->centerSprite->getColor(), targetColourOf(after));
  EXPECT_EQ(layer()->centerSprite->getScale(), 0.421875f);
}

// --- the tutorial on a skipped map -------------------------------------------------------------

TEST_F(OverlapTest, SkippingFromATutorialMapToOneWithoutLowersTheBands) {
  play(0);
  engine::Node* holder = layer()->getChildByTag(HelloWorld::kTutorialHolderTag);
  ASSERT_NE(holder, nullptr);
  ASSERT_NEAR(holder->getPositionY(), 0.25f * visible().height, 1e-2f) << "map 0 shows the tutorial";
  layer()->topMenuRightPressed();
  step(0.6f);
  EXPECT_NEAR(holder->getPositionY(), -0.5f * visible().height, 1e-2f);
  EXPECT_TRUE(layer()->mapFresh) << "the first shot still counts as the first";
}

TEST_F(OverlapTest, WhileAClearedMapWaitsTheHudTitleTakesTheNextMapsColour) {
  const ColorScheme after = MapReader::getInstance()->getShemeForLevel(3);
  ASSERT_NE(MapReader::getInstance()->getShemeForLevel(2).shellType1, after.shellType1);
  play(1);
  fire();
  for (int frame = 0; frame < 300 && !layer()->titleStartItem->isEnabled(); ++frame) step(kFrame);
  step(0.5f);
  EXPECT_EQ(layer()->mapTitleLabel->getColor(), after.shellType1);
}

// --- the lines of a map that has gone ----------------------------------------------------------

using LeavingLinesTest = FlowScene;

TEST_F(LeavingLinesTest, ABallOfTheNextMapPassesTheLinesOfTheOldOneWhileTheyFallAway) {
  play(1);  // three lines of breakable segments
  layer()->topMenuRightPressed();
  step(0.46f);  // the next map is built; the old lines have started to fall
  ASSERT_EQ(layer()->linesNode->getChildrenCount(), 3u);
  engine::Node* line = layer()->linesNode->getChildren().front();
  ASSERT_EQ(line->getTag(), HelloWorld::kLeavingLineTag);
  const engine::Node* segment = line->getChildren().front();
  const engine::Size size = segment->getContentSize();
  const engine::Vec2 mark = segment->convertToWorldSpace({size.width * 0.5f, size.height / 3.0f});
  Ball* ball = Ball::createBall();
  ASSERT_NE(ball, nullptr);
  layer()->ballsNode->addChild(ball);
  ball->setPosition(mark);
  ball->lastPos = mark - engine::Vec2{0.0f, 5.0f};
  EXPECT_FALSE(layer()->checkCollisionWithLineMode(ball));
  EXPECT_EQ(line->getChildrenCount(), 3u) << "nothing of the old map breaks";
}

}  // namespace
