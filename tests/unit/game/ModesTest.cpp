// The centre hit, death and expansion rules of the game scene: when a ball at
// the centre clears the map, pushes the rings out or kills, and what a death does.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "tests/unit/game/PlayFixture.h"

namespace {

class ModesTest : public PlayFixture {
protected:
  /// A ball of `colorCode` arriving at the centre now.
  void hitCentre(int colorCode = 0) const {
    const engine::RefPtr<Ball> ball(placeBall(centre(), centre()));
    ball->colorCode = colorCode;
    layer()->ballHitCenter(ball.get());
  }
  /// The sprite of the winning animation: a sprite of the layer at z 3 other
  /// than the termination marker.
  [[nodiscard]] engine::Sprite* middleBall() const {
    for (engine::Node* child : layer()->getChildren()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      if (sprite != nullptr && sprite != layer()->terminationMarker && child->getLocalZOrder() == 3)
        return sprite;
    }
    return nullptr;
  }
  /// Runs the winning animation to its end: true when the burst came.
  [[nodiscard]] static bool burstWithin(float seconds) {
    step(seconds);
    return played(sounds(), "glassbreak2.mp3");
  }
  [[nodiscard]] static bool died() { return played(sounds(), "game_over.wav"); }
};

TEST_F(ModesTest, AtTheCentreOfAPlainMapTheBallRestsInTheMiddleAndTheBurstFollows) {
  play(kOpen);
  const engine::RefPtr<Ball> other(placeBall({480.0f, 300.0f}, {480.0f, 300.0f}));
  const engine::RefPtr<Ball> ball(placeBall(centre(), centre()));
  ball->setColor({10, 20, 30});
  layer()->ballHitCenter(ball.get());
  EXPECT_TRUE(layer()->inputLocked);
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 0u) << "every flying ball is gone";
  engine::Sprite* middle = middleBall();
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(middle->getColor(), (engine::Color3B{10, 20, 30}));
  EXPECT_FLOAT_EQ(middle->getScale(), 16.0f / 27.0f);
  const float halfBall = ball->getContentSize().height * 0.5f;
  EXPECT_NEAR(middle->getPositionX(), centre().x, 1e-3f);
  EXPECT_NEAR(middle->getPositionY(), centre().y - halfBall, 1e-3f) << "where the ball touches the target";

  step(0.45f);
  EXPECT_FLOAT_EQ(middle->getScale(), 16.0f / 27.0f) << "it waits 0.5 s before it grows";
  step(0.4f);
  EXPECT_NEAR(middle->getPositionX(), centre().x, 1e-3f);
  EXPECT_NEAR(middle->getPositionY(), centre().y, 1e-3f) << "at the centre after 0.8 s";
  // It grows towards the target's size (the burst comes before it gets there).
  const float full = layer()->centerSprite->getContentSize().width / middle->getContentSize().width;
  EXPECT_GT(middle->getScale(), 16.0f / 27.0f);
  EXPECT_LT(middle->getScale(), full);
  EXPECT_FALSE(played(sounds(), "glassbreak2.mp3")) << "the burst waits 0.18 s at the centre";
  EXPECT_TRUE(burstWithin(0.15f));
  EXPECT_EQ(middleBall(), nullptr) << "the burst took the sprite away";
}

TEST_F(ModesTest, OnAGoRoundMapTheBallInTheMiddleStartsOnTheLaunchersSide) {
  play(kRound);
  layer()->launcherPivot->stopAllActions();
  layer()->launcherPivot->setRotation(30.0f);
  const engine::RefPtr<Ball> ball(placeBall(centre(), centre()));
  layer()->ballHitCenter(ball.get());
  engine::Sprite* middle = middleBall();
  ASSERT_NE(middle, nullptr);
  const float phi = 30.0f * std::numbers::pi_v<float> / 180.0f;
  const engine::Size size = ball->getContentSize();
  EXPECT_NEAR(middle->getPositionX(), centre().x - std::sin(phi) * size.width * 0.5f, 1e-3f);
  EXPECT_NEAR(middle->getPositionY(), centre().y - std::cos(phi) * size.height * 0.5f, 1e-3f);
}

struct TerminationCase {
  const char* name;
  bool ringBroken;  // the one ring's one segment broken first
  bool clears;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const TerminationCase& c, std::ostream* os) {
  *os << c.name;
}

class TerminationCentreTest : public ModesTest, public ::testing::WithParamInterface<TerminationCase> {};

TEST_P(TerminationCentreTest, OnATerminationMapTheCentreKillsWhileARingIsLeft) {
  play(kTermOne);
  holdRings();
  if (GetParam().ringBroken) {
    const engine::RefPtr<Ball> breaker(ballStepping(40.0f, 35.0f, 1.0f));
    ASSERT_TRUE(layer()->checkCollisionR(breaker.get()));
    ASSERT_EQ(ringCount(), 0u);
  }
  hitCentre();
  EXPECT_EQ(died(), !GetParam().clears);
  EXPECT_EQ(middleBall() != nullptr, GetParam().clears);
  EXPECT_EQ(burstWithin(1.1f), GetParam().clears);
}

INSTANTIATE_TEST_SUITE_P(Rings, TerminationCentreTest,
                         ::testing::Values(TerminationCase{"RingLeft", false, false},
                                           TerminationCase{"LastRingGone", true, true}),
                         caseName<TerminationCase>);

TEST_F(ModesTest, AnExpansionMapOfFourRingsCountsDownFourThreeTwoOneAndTheFourthCentreHitClears) {
  play(kExpand);
  ASSERT_EQ(ringCount(), 4u);
  EXPECT_TRUE(layer()->expandCounterLabel->isVisible());
  EXPECT_EQ(layer()->expandCounterLabel->getString(), "4");
  const char* counts[] = {"3", "2", "1"};
  for (int hit = 1; hit <= 3; ++hit) {
    SCOPED_TRACE(hit);
    hitCentre();
    EXPECT_EQ(layer()->expandedRings, hit);
    EXPECT_EQ(layer()->expandCounterLabel->getString(), counts[hit - 1]);
    EXPECT_TRUE(layer()->inputLocked);
    EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 0u);
    EXPECT_EQ(middleBall(), nullptr) << "no clear yet";
    step(0.35f);
    EXPECT_TRUE(layer()->inputLocked);
    step(0.1f);
    EXPECT_FALSE(layer()->inputLocked) << "unlocked 0.4 s after the step";
    step(0.3f);  // the pushed rings are rebuilt
    ASSERT_EQ(ringCount(), 4u);
    for (int i = 0; i < 4; ++i) {
      // Ring i is out once i >= 3 - hit; the k-th ring from the newest stands k ring distances out.
      const int shownFromNewest = i - (3 - hit);
      EXPECT_FLOAT_EQ(ring(i)->getScale(), shownFromNewest >= 0 ? 1.0f : 0.0f) << "ring " << i;
      if (shownFromNewest < 0) continue;
      const float radius = kStartRadius + kRingDistance * static_cast<float>(shownFromNewest);
      for (engine::Node* child : ring(i)->getChildren()) {
        EXPECT_FLOAT_EQ(static_cast<ShellSegment*>(child)->radius, radius) << "ring " << i;
      }
    }
  }
  (void)sounds();
  hitCentre();
  EXPECT_NE(middleBall(), nullptr);
  EXPECT_TRUE(burstWithin(1.1f));
}

TEST_F(ModesTest, ARingBeingPushedOutWhenTheMapIsRebuiltStaysOffTheNewMap) {
  play(kExpand);
  hitCentre();  // ring 3 grows for 0.6 s, then it would be rebuilt
  step(0.1f);
  layer()->continueUsed = true;
  layer()->playerDie();  // the map is torn down and built again
  step(1.5f);
  EXPECT_EQ(ringCount(), 4u) << "only the new build's rings";
  EXPECT_EQ(layer()->expandedRings, 0);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ring(i)->getScale(), 0.0f) << "ring " << i;
}

TEST_F(ModesTest, WhenRingsHaveLeftTheFieldAnExpansionCentreHitCountsThemAllAsOut) {
  play(kExpand);
  hitCentre();
  hitCentre();  // two steps taken: rings 1 to 3 are out
  step(0.7f);
  (void)sounds();
  // A map switch takes the rings away one after the other; two are left.
  ring(0)->removeFromParent();
  ring(0)->removeFromParent();
  ASSERT_EQ(ringCount(), 2u);
  layer()->nextExpandRing();  // more steps than rings: nothing to push
  EXPECT_FALSE(layer()->expandCounterLabel->isVisible());
  EXPECT_EQ(ringCount(), 2u);
  hitCentre();
  EXPECT_NE(middleBall(), nullptr) << "the map clears";
}

TEST_F(ModesTest, OnAnExpansionMapOnlyTheRingsThatAreOutAreTested) {
  play(kExpand);  // every ring at radius 45; only ring 3 out
  holdRings();
  const engine::RefPtr<Ball> first(ballStepping(40.0f, 35.0f, 1.0f));
  ASSERT_TRUE(layer()->checkCollisionR(first.get()));
  EXPECT_EQ(ring(3)->getChildrenCount(), 1u);
  EXPECT_EQ(ring(2)->getChildrenCount(), 2u);
  const engine::RefPtr<Ball> second(ballStepping(40.0f, 35.0f, 1.0f + std::numbers::pi_v<float>));
  ASSERT_TRUE(layer()->checkCollisionR(second.get()));
  EXPECT_EQ(ring(3)->getChildrenCount(), 0u);
  const engine::RefPtr<Ball> third(ballStepping(40.0f, 35.0f, 1.0f));
  EXPECT_FALSE(layer()->checkCollisionR(third.get())) << "ring 2 is not out yet";
  EXPECT_EQ(ring(2)->getChildrenCount(), 2u);
}

TEST_F(ModesTest, OnAColourMapWithoutACentreColourEveryBallKillsAtTheCentre) {
  play(kColourNoCentre);
  tap(480.0f, 300.0f);
  step(1.6f);
  EXPECT_TRUE(died());
  EXPECT_EQ(middleBall(), nullptr);
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 0u);
}

TEST_F(ModesTest, AGreenColourBallClearsAMapWhoseCentreWantsGreen) {
  play(kColourGreen);
  ASSERT_EQ(layer()->ballQueueNode->getChildrenCount(), 1u);
  EXPECT_EQ(static_cast<Ball*>(layer()->ballQueueNode->getChildren().front())->colorCode, 65);
  tap(480.0f, 300.0f);
  step(1.6f);
  EXPECT_FALSE(died());
  EXPECT_NE(middleBall(), nullptr);
  EXPECT_TRUE(burstWithin(1.0f));
}

TEST_F(ModesTest, AColourBallOfAnotherColourKillsAtTheCentre) {
  play(kColourGreen);
  hitCentre(64);
  EXPECT_TRUE(died());
}

struct DeathCase {
  const char* name;
  bool continueUsed;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const DeathCase& c, std::ostream* os) {
  *os << c.name;
}

class DeathTest : public ModesTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTest, ADeathShowsTheBoxOnceAndAfterAContinueRebuildsTheMapAtOnce) {
  play(kWindow);
  layer()->continueUsed = GetParam().continueUsed;
  const engine::RefPtr<Ball> flying(placeBall({480.0f, 300.0f}, {480.0f, 300.0f}));
  layer()->playerDie();
  EXPECT_TRUE(played(sounds(), "game_over.wav"));
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 0u);
  EXPECT_EQ(layer()->mapIndex, kWindow);
  EXPECT_EQ(layer()->gameOverShown, !GetParam().continueUsed);
  EXPECT_EQ(layer()->mapReady, !GetParam().continueUsed) << "the rebuild tears the map down";
  engine::LayerColor* flash = deathFlash();
  ASSERT_NE(flash, nullptr) << "the flash shows either way";
  EXPECT_EQ(flash->getOpacity(), 255);
  EXPECT_EQ(flash->getContentSize(), visible());
  step(0.15f);
  EXPECT_NEAR(flash->getOpacity(), 128, 10);
  step(0.2f);
  EXPECT_EQ(deathFlash(), nullptr) << "faded and gone after 0.3 s";
  if (GetParam().continueUsed) {
    step(0.5f);
    EXPECT_TRUE(layer()->mapReady) << "the same map is built again";
    EXPECT_FALSE(layer()->continueUsed);
    EXPECT_FALSE(layer()->gameOverShown);
  }
}

INSTANTIATE_TEST_SUITE_P(Deaths, DeathTest,
                         ::testing::Values(DeathCase{"First", false}, DeathCase{"AfterAContinue", true}),
                         caseName<DeathCase>);

TEST_F(ModesTest, OnAGoRoundExpansionMapTheBallComesBackAfterEachExpansionStep) {
  play(kRoundExpand);  // three empty rings: every ball reaches the centre
  for (int hit = 1; hit <= 2; ++hit) {
    SCOPED_TRACE(hit);
    ASSERT_EQ(layer()->ballQueueNode->getChildrenCount(), 1u);
    auto* ball = static_cast<Ball*>(layer()->ballQueueNode->getChildren().front());
    tap(480.0f, 300.0f);
    step(kFrame);
    ASSERT_EQ(ball->getParent(), layer()->ballsNode);
    for (int frame = 0; frame < 120 && ball->getParent() == layer()->ballsNode; ++frame) step(kFrame);
    ASSERT_EQ(ball->getParent(), layer()->ballQueueNode) << "back on the launcher";
    EXPECT_EQ(layer()->expandedRings, hit);
    EXPECT_TRUE(layer()->ballInFlight) << "until it is home";
    step(0.25f);
    EXPECT_FALSE(layer()->ballInFlight);
    EXPECT_EQ(ball->getPosition(), (engine::Vec2{0.0f, 0.0f}));
    step(0.2f);  // the lock of the expansion step is over
  }
  tap(480.0f, 300.0f);
  step(0.8f);
  EXPECT_NE(middleBall(), nullptr) << "the third centre hit clears";
}

}  // namespace
