/*
 * Pauses a running map through pauseUntilTap and compares the ball's height and a ring's rotation
 * before, during and after. The first test shoots a ball, pauses, and goes on once by tap and once
 * by the space key. The second checks that a game-over box blocks the pause and that the back key
 * leaves a paused game for the title.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "tests/unit/game/FlowScene.h"

namespace {

using PauseTest = FlowScene;

/// The ball in flight's y, or -1 without one.
float flyingBallY(const HelloWorld& game) {
  // Two balls also give -1, so a resuming input that fired another shot fails the later check that
  // the ball is above its old, positive y.
  if (game.ballsNode->getChildrenCount() != 1) return -1.0f;
  return game.ballsNode->getChildren().front()->getPositionY();
}

TEST_F(PauseTest, TheFieldStandsStillUnderTheOverlayAndEachWayOnFiresNothing) {
  // The resuming tap hits the same point as the tap that shoots, so a tap that did both would show
  // up as a second ball.
  const std::vector<std::pair<const char*, std::function<void()>>> ways{
      {"tap", [] { tap(visible().width * 0.5f, visible().height * 0.3f); }},
      {"space",
       [] {
         engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
         events.dispatchKeyPressed(engine::KeyCode::Space);
         events.dispatchKeyReleased(engine::KeyCode::Space);
       }},
  };
  for (const auto& [name, goOn] : ways) {
    SCOPED_TRACE(name);
    fresh();
    play(0);
    tap(visible().width * 0.5f, visible().height * 0.3f);
    step(0.1f);
    const float y = flyingBallY(*game);
    ASSERT_GT(y, 0.0f);
    const float rotation = game->mapNode->getChildren().front()->getRotation();

    game->pauseUntilTap();
    ASSERT_TRUE(game->paused);
    ASSERT_NE(game->pauseOverlay, nullptr);
    EXPECT_EQ(game->pauseOverlay->getParent(), game);
    ASSERT_EQ(game->pauseOverlay->getChildrenCount(), 1u);
    const auto* label = dynamic_cast<const engine::Label*>(game->pauseOverlay->getChildren().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "tap to continue");
    step(3.0f);
    EXPECT_EQ(flyingBallY(*game), y) << "the ball waits";
    EXPECT_EQ(game->mapNode->getChildren().front()->getRotation(), rotation) << "the rings wait";

    goOn();
    EXPECT_FALSE(game->paused);
    EXPECT_EQ(game->pauseOverlay, nullptr);
    step(kFrame);
    EXPECT_GT(flyingBallY(*game), y) << "the same ball flies on, no second one";
    EXPECT_NE(game->mapNode->getChildren().front()->getRotation(), rotation);
  }
}

TEST_F(PauseTest, NoPauseWhileAButtonIsAwaitedAndTheBackKeyStillLeaves) {
  play(0);
  // A deadly ring inside the breakable one: two shots, the second one dies.
  shoot();
  shoot();
  ASSERT_TRUE(game->gameOverShown);
  game->pauseUntilTap();
  EXPECT_FALSE(game->paused) << "the game-over box waits for its buttons anyway";

  // The first half ended in game over, so the back key is tried on a newly started map.
  fresh();
  play(1);
  game->pauseUntilTap();
  ASSERT_TRUE(game->paused);
  pressBackKey();
  EXPECT_FALSE(game->paused);
  // The pause ends at the key press itself, but the title is looked for after 0.6 s of frames.
  step(0.6f);
  EXPECT_EQ(runningSceneName(), "title");
}

}  // namespace
