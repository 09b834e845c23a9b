/*
 * Provokes deaths on the fixture maps and checks what the player is told: the killer blinks, and a
 * line in the game-over box gives the reason. A death is made by handing a placed ball straight to
 * the layer's collision methods, so no shot has to fly and hit at the right moment. The tests then
 * read the layer's fail fields and step time to follow the blinking and the map rebuild. Where a
 * test runs through a table, it renews the fixture by hand for each row, since a death leaves the
 * layer changed.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "engine/scene/Label.h"
#include "tests/unit/game/PlayFixture.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// The ways to die, each with what must blink for it.
enum class Way { DeadlyRing, DeadlyLine, ColourSegment, ColourCentre, InnerRing, CentreEarly };

class FailureTest : public PlayFixture {
protected:
  // The colour must be on the ball before the hit, because it can decide the outcome: where the
  // centre wants green, a ball with 64 dies. The RefPtr keeps the ball alive through the call.
  void hitCentre(int colorCode) const {
    const engine::RefPtr<Ball> ball(placeBall(centre(), centre()));
    ball->colorCode = colorCode;
    layer()->ballHitCenter(ball.get());
  }
  // The step has to meet the wanted ring: 90 to 85 reaches ring 1, 40 to 35 ring 0. A miss already
  // fails here, at the collision's return value.
  void hitRing(float from, float to, float angle, int colorCode = 0) const {
    const engine::RefPtr<Ball> ball(ballStepping(from, to, angle));
    ball->colorCode = colorCode;
    EXPECT_TRUE(layer()->checkCollisionR(ball.get()));
  }
  /// Dies in `way` on its map; returns the killer.
  engine::Node* die(Way way) const {
    switch (way) {
      case Way::DeadlyRing:  // play-window: ring 1 is all deadly
        holdRings();
        hitRing(90.0f, 85.0f, segmentMiddle(0, 4));
        return segmentOf(ring(1), 0);
      case Way::DeadlyLine: {  // play-line: "212", the middle one deadly
        step(0.5f);
        auto* segment = segmentOf(layer()->linesNode->getChildren().at(0), 1);
        const engine::Size size = segment->getContentSize();
        // Half way along the segment and a third up its height. Taking the point through world
        // space makes it right wherever the line stands at this moment.
        const engine::Vec2 mark = segment->convertToWorldSpace({size.width * 0.5f, size.height / 3.0f});
        const engine::RefPtr<Ball> ball(placeBall(mark, mark - engine::Vec2{0.0f, 1.0f}));
        EXPECT_TRUE(layer()->checkCollisionR(ball.get()));
        return segment;
      }
      case Way::ColourSegment:  // play-colour-ring: a red ball on the green half
        holdRings();
        // The second half starts at pi and spans pi less the gap, so its middle lies at pi plus
        // half that span.
        hitRing(40.0f, 35.0f, kPi + (kPi - HelloWorld::kSegmentGap) * 0.5f, 64);
        return segmentOf(ring(0), 1);
      case Way::ColourCentre:  // play-colour-green: the centre wants green
        hitCentre(64);
        return layer()->centerSprite;
      case Way::InnerRing:  // play-term: ring 0 while ring 1 stands
        holdRings();
        hitRing(40.0f, 35.0f, segmentMiddle(0, 4));
        return segmentOf(ring(0), 0);
      case Way::CentreEarly:  // play-term-one: its ring still stands
        hitCentre(0);
        return layer()->centerSprite;
    }
    // Only a value outside the enum gets here; the caller asserts on the null.
    return nullptr;
  }
};

struct DeathKind {
  const char* name;
  int map;  // a PlayFixture map
  Way way;
  const char* reason;
};

TEST_F(FailureTest, EachDeathKindBlinksItsKillerTwiceAndSaysWhyUnderGameOver) {
  const DeathKind kinds[] = {
      {"deadly ring segment", kWindow, Way::DeadlyRing, "deadly shell"},
      {"deadly line segment", kLine, Way::DeadlyLine, "deadly shell"},
      {"colour segment", kColourRing, Way::ColourSegment, "wrong colour"},
      {"colour centre", kColourGreen, Way::ColourCentre, "wrong colour"},
      {"inner ring", kTerm, Way::InnerRing, "outer ring first"},
      {"centre too early", kTermOne, Way::CentreEarly, "break every ring first"},
  };
  for (const DeathKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // gtest has run SetUp before the body and runs TearDown after it, so this order keeps the
    // calls paired while each row gets a new scene.
    TearDown();
    SetUp();
    play(static_cast<PlayMap>(kind.map));
    ASSERT_EQ(layer()->failReason, "");
    engine::Node* killer = die(kind.way);
    ASSERT_NE(killer, nullptr);
    EXPECT_TRUE(layer()->gameOverShown);
    EXPECT_NE(deathFlash(), nullptr) << "the red flash still comes";
    EXPECT_EQ(layer()->failReason, kind.reason);
    EXPECT_EQ(layer()->failKiller.get(), killer);
    EXPECT_EQ(layer()->failReasonLabel->getString(), kind.reason);
    EXPECT_EQ(layer()->failReasonLabel->getParent(), layer()->gameOverBox);
    // Two blinks: hidden, shown, hidden, shown, 0.12 s each.
    const bool seen[] = {false, true, false, true};
    for (const bool visible : seen) {
      // The samples fall in the middle of the phases, at about 0.06, 0.18, 0.30 and 0.42 s, so
      // frame rounding cannot push one across a change.
      step(0.06f);
      EXPECT_EQ(killer->isVisible(), visible);
      step(0.06f);
    }
    // The blinks end at 0.48 s; past that the killer must stay visible and its action be gone.
    step(0.1f);
    EXPECT_TRUE(killer->isVisible());
    EXPECT_EQ(killer->getActionByTag(HelloWorld::kFailFlashActionTag), nullptr);
  }
}

TEST_F(FailureTest, AColumnUsedUpSaysSoAndContinueOrAMapBuildClearsTheReason) {
  start(kColourEmpty);
  step(1.5f);
  EXPECT_TRUE(layer()->gameOverShown);
  EXPECT_EQ(layer()->failReason, "no balls left");
  // No node caused this death, so there is nothing to blink.
  EXPECT_EQ(layer()->failKiller.get(), nullptr);

  TearDown();
  SetUp();
  play(kWindow);
  holdRings();
  hitRing(90.0f, 85.0f, segmentMiddle(0, 4));
  ASSERT_EQ(layer()->failReason, "deadly shell");
  layer()->gameOverButton1Pressed();
  EXPECT_EQ(layer()->failReason, "") << "continue: play goes on";
  // The second death uses the neighbouring segment. The box stays away this time, and the map is
  // rebuilt within the next second instead.
  hitRing(90.0f, 85.0f, segmentMiddle(1, 4));
  EXPECT_EQ(layer()->failReason, "deadly shell") << "a death after a continue says why too";
  EXPECT_FALSE(layer()->gameOverShown);
  step(1.0f);
  EXPECT_EQ(layer()->failReason, "") << "the rebuilt map starts afresh";
}

// The longest line stays inside the box, between the buttons and "GAME OVER",
// on a square screen, a phone and a tall phone.
TEST_F(FailureTest, TheReasonLineFitsBetweenTheButtonsAndTheTitleAtEveryScreenShape) {
  const engine::Size frames[] = {{1000.0f, 1000.0f}, {1080.0f, 1920.0f}, {1080.0f, 2520.0f}};
  for (const engine::Size frame : frames) {
    SCOPED_TRACE(frame.height);
    TearDown();
    SetUp();
    // Must come after SetUp, which puts back the 1080 x 1920 frame, and before the scene is laid
    // out.
    engine::Director::getInstance().setFrameSize(frame);
    engine::Director::getInstance().setDesignResolutionSize(960.0f, 1706.0f);
    play(kTermOne);
    hitCentre(0);
    const engine::Label* label = layer()->failReasonLabel;
    ASSERT_EQ(label->getString(), "break every ring first");
    const engine::Size size = label->getContentSize();
    const float width = size.width * label->getScale();
    const float height = size.height * label->getScale();
    EXPECT_LE(width, layer()->gameOverBox->getContentSize().width * 0.9f + 0.01f);
    const auto* title = layer()->gameOverBox->getChildByTag(HelloWorld::kGameOverLabelTag);
    const float titleBottom = title->getPositionY() - title->getContentSize().height * 0.25f;
    const auto& items = layer()->gameOverMenu->getChildren();
    // Takes the buttons as centred on the menu's own height, with the first one standing for the
    // row.
    const float buttonTop =
        layer()->gameOverMenu->getPositionY() + items.front()->getContentSize().height * 0.5f;
    EXPECT_LE(label->getPositionY() + height * 0.5f, titleBottom + 0.01f);
    EXPECT_GE(label->getPositionY() - height * 0.5f, buttonTop - 0.01f);
    // An empty label of height 0 would slip through the bounds above.
    EXPECT_GT(height, 0.0f);
  }
}

}  // namespace
