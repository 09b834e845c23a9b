// Reduced motion: no screen shake, still background pentagons, shards that
// fade where they start; everything else as with the option off.

#include <gtest/gtest.h>

#include <vector>

#include "common/PlayerOptions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "game/Ball.h"
#include "tests/unit/game/GameSceneFixture.h"

namespace {

// The options live in one shared object, so they are reset around each test; otherwise an option
// set here would carry over into whatever runs next in the same process.
class ReducedMotionTest : public GameSceneFixture {
protected:
  void TearDown() override {
    PlayerOptions::current().reset();
    GameSceneFixture::TearDown();
  }
  /// Starts the scene with reduced motion `on`.
  void startWith(bool on) {
    // Clearing first makes the false case start from the defaults, and the option is set before
    // start() so that the scene is already built with it.
    PlayerOptions::current().reset();
    if (on) PlayerOptions::current().setReducedMotion(true);
    start();
  }
  // Positions are listed in child order, so two lists can be compared as a whole: a single
  // pentagon that moved makes them differ.
  [[nodiscard]] std::vector<engine::Vec2> pentagonPlaces() const {
    std::vector<engine::Vec2> places;
    for (const engine::Node* pentagon : game->pentagonsNode->getChildren())
      places.push_back(pentagon->getPosition());
    return places;
  }
  /// The shards in `shardsNode`, then the pool sprites in flight, kept alive.
  std::vector<engine::Node*> shardsOnScreen() {
    // Sprites of the pool stay children of the batch while idle, so only visibility tells which
    // are in flight.
    std::vector<engine::Node*> shards;
    for (engine::Node* child : game->shardsNode->getChildren()) shards.push_back(child);
    for (engine::Node* child : game->particleBatch->getChildren()) {
      if (child->isVisible()) shards.push_back(child);
    }
    // The caller reads these nodes again after stepping the scene, when the scene may have let go
    // of them; the references in `kept` keep the pointers valid until the fixture is destroyed.
    for (engine::Node* shard : shards) kept.emplace_back(shard);
    return shards;
  }

  std::vector<engine::RefPtr<engine::Node>> kept;
};

TEST_F(ReducedMotionTest, PentagonsStandStillOnlyWithTheOption) {
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    // The framework has already run SetUp once for this test, so each pass first takes that scene
    // down and then builds a new one.
    TearDown();
    SetUp();
    startWith(on);
    const std::vector<engine::Vec2> before = pentagonPlaces();
    const float turn = game->pentagonsNode->getChildren().front()->getRotation();
    step(2.0f);
    // Comparing with `on` checks both directions: the places must be unchanged with the option and
    // must have changed without it.
    EXPECT_EQ(pentagonPlaces() == before, on);
    EXPECT_EQ(game->pentagonsNode->getChildren().front()->getRotation() == turn, on);
  }
}

TEST_F(ReducedMotionTest, TurningTheOptionOnStopsThePentagonsAndOffLetsThemDriftAgain) {
  startWith(false);
  step(0.5f);
  PlayerOptions::current().setReducedMotion(true);
  // A scene that is already running is told of the changed option by this call, here and again
  // after the option is turned off.
  game->followMotionOption();
  const std::vector<engine::Vec2> stopped = pentagonPlaces();
  step(1.0f);
  EXPECT_EQ(pentagonPlaces(), stopped);
  PlayerOptions::current().setReducedMotion(false);
  game->followMotionOption();
  step(1.0f);
  EXPECT_NE(pentagonPlaces(), stopped);
}

TEST_F(ReducedMotionTest, ShardsFadeWhereTheyStartAndTheBurstDoesNotShake) {
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    TearDown();
    SetUp();
    startWith(on);
    // Starts from an empty node, so the count of 40 below holds only shards made by this test.
    game->shardsNode->removeAllChildren();
    const engine::Vec2 at{400.0f, 900.0f};
    game->spawnParticlesAt(at, {0.0f, 1.0f}, engine::Color3B{10, 20, 30});
    Ball* ball = Ball::createBall();
    ASSERT_NE(ball, nullptr);
    ball->setPosition(at);
    game->ballsNode->addChild(ball);
    game->killBallAt(ball);
    engine::Node* middle = engine::Sprite::createWithSpriteFrameName("ballMiddle.png");
    game->addChild(middle, 3);
    game->stageClearBurst(middle);
    const engine::Vec2 centre =
        game->centerSprite->convertToWorldSpace(game->centerSprite->getAnchorPointInPoints());
    EXPECT_EQ(game->isScheduled("Shake"), !on);

    const std::vector<engine::Node*> shards = shardsOnScreen();
    ASSERT_EQ(shards.size(), 1u + 9u + 30u);
    std::vector<engine::Vec2> starts;
    // Taken before any time passes, so these are the true starting places.
    for (const engine::Node* shard : shards) starts.push_back(shard->getPosition());
    step(0.3f);
    int moved = 0;
    int fading = 0;
    for (std::size_t i = 0; i < shards.size(); ++i) {
      if (shards[i]->getPosition() != starts[i]) ++moved;
      if (shards[i]->getOpacity() < 255) ++fading;
      if (on) {
        EXPECT_EQ(shards[i]->getRotation(), 0.0f);
      }
    }
    // Without the option one moved shard is enough; with it, not one of the 40 may move.
    EXPECT_EQ(moved == 0, on) << moved << " moved";
    // 10 is the pool sprite plus the 9 ball shards; the 30 burst shards need not have begun to
    // fade after 0.3 s.
    EXPECT_GE(fading, 10) << "the segment and ball shards fade at once either way";
    // In order: the 9 ball shards, the 30 burst shards, the pool sprite.
    EXPECT_EQ(starts.front(), at);
    EXPECT_EQ(starts[9], centre);
    EXPECT_EQ(starts.back(), at);
    step(3.5f);
    EXPECT_EQ(game->shardsNode->getChildrenCount(), 0u) << "all gone in their time";
    // By now 3.8 s have passed, so with the option off the shake must have ended and put the scene
    // back at its origin.
    EXPECT_EQ(game->getPosition(), (engine::Vec2{0.0f, 0.0f}));
  }
}

}  // namespace
