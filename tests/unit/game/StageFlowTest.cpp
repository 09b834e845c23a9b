/*
 * Plays small maps through the whole round: clearing a map, starting the next, dying, continuing,
 * restarting and going back to the title. Each test starts a map with play(), triggers an event by
 * a shot, a pressed button or a direct call, and then moves time on with step(), since the band,
 * the lines and the game-over box are animated. Checks made before a step cover what changes at
 * once, those after it what the animations leave behind. Sounds and host calls are read from logs;
 * taking the play log empties it, so a test takes it just before the action whose sounds it
 * compares exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "game/Ball.h"
#include "tests/unit/game/FlowScene.h"

namespace {

using StageClearedTest = FlowScene;

// Looks the strip up by its tag on every call; the first test checks that it is there, the others
// use the result directly.
engine::Node* band(const HelloWorld* game) {
  return game->overlayNode->getChildByTag(HelloWorld::kStageClearedBandTag);
}

// --- the pieces as built --------------------------------------------------------------

TEST_F(StageClearedTest, TheBandIsAFlatButtonColouredStripAboveTheCentre) {
  play(0);
  const engine::Node* strip = band(layer());
  ASSERT_NE(strip, nullptr);
  ASSERT_EQ(strip->getChildrenCount(), 1u);
  const auto* label = dynamic_cast<const engine::Label*>(strip->getChildren().front());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "STAGE CLEARED");
  // The size is cut to a whole number, not rounded: a scale of 0.99 gives 71.28 and so 71.
  EXPECT_EQ(label->getFontSize(), static_cast<int>(72.0f * layer()->uiScale));
  EXPECT_FLOAT_EQ(strip->getContentSize().height, 1.5f * label->getContentSize().height);
  EXPECT_FLOAT_EQ(strip->getContentSize().width, visible().width);
  // Anchored at the left edge and half its height, the strip opens and closes around its middle
  // line when only its vertical scale changes.
  EXPECT_EQ(strip->getAnchorPoint(), (engine::Vec2{0.0f, 0.5f}));
  EXPECT_FALSE(strip->isIgnoreAnchorPointForPosition());
  // The centre of a square as wide as the screen and flush with its top: on a screen of 1080 by
  // 1920 that is 1920 - 540 = 1380.
  const float centreY = visible().height - visible().width * 0.5f;
  EXPECT_FLOAT_EQ(strip->getPositionY(), centreY + 217.6f * layer()->uiScale);
  // Built flat, so it stays unseen until a clear scales it up.
  EXPECT_EQ(strip->getScaleY(), 0.0f);
  EXPECT_EQ(strip->getColor(), HelloWorld::currentScheme().button);
}

TEST_F(StageClearedTest, TheContinueButtonReadsContinueInAButtonSizedForTwoLinesWithinItsHalfOfTheScreen) {
  play(0);
  EXPECT_EQ(game->continueLabel->getString(), "Continue");
  // The measuring labels need the same whole-number size as the real ones, or their widths and
  // heights would not match.
  const float fontSize = static_cast<float>(static_cast<int>(72.0f * game->uiScale));
  const engine::Size twoLines =
      engine::Label::createWithTTF("    Continue\n(short video)", HelloWorld::kFont, fontSize)
          ->getContentSize();
  const engine::Size restart =
      engine::Label::createWithTTF("Restart", HelloWorld::kFont, fontSize)->getContentSize();
  const engine::Size oneLine = game->continueLabel->getContentSize();
  // Makes the height check below meaningful: a button sized for the single line it shows would be
  // too low.
  ASSERT_LT(oneLine.height, twoLines.height);
  for (std::size_t i = 0; i < 2; ++i) {
    const engine::Node* button = boxButton(i)->getNormalImage();
    boxButton(i)->selected();
    EXPECT_TRUE(button->isVisible()) << "no pressed look";
    boxButton(i)->unselected();
    // 1.3 x the wider text, but never more than its half of the screen less
    // a gap: the two buttons never overlap and stay on the screen.
    const float wanted = 1.3f * std::max(twoLines.width, restart.width);
    // With a screen 1080 wide the limit is 540 - 20 = 520: text 300 wide gives a button of 390,
    // while text 450 wide would ask for 585 and gets 520.
    EXPECT_FLOAT_EQ(button->getContentSize().width, std::min(wanted, visible().width * 0.5f - 20.0f)) << i;
    const auto* text = dynamic_cast<const engine::Label*>(button->getChildren().front());
    ASSERT_NE(text, nullptr);
    // Even in a button cut to the limit, the text must leave 40 units of its width free.
    EXPECT_LE(text->getContentSize().width, button->getContentSize().width - 40.0f) << i;
    EXPECT_FLOAT_EQ(button->getContentSize().height, 1.3f * twoLines.height) << i;
  }
  // "Continue" sits centred in the first button.
  const engine::Node* continueButton = boxButton(0)->getNormalImage();
  EXPECT_EQ(game->continueLabel->getParent(), continueButton);
  EXPECT_FLOAT_EQ(game->continueLabel->getPositionX(), continueButton->getContentSize().width * 0.5f);
  EXPECT_FLOAT_EQ(game->continueLabel->getPositionY(), continueButton->getContentSize().height * 0.5f);
  // The centres lie in the middle of each half. At a width of 1080 they are 270 and 810, so
  // buttons of at most 520 leave 20 between them and 10 at either edge.
  EXPECT_FLOAT_EQ(boxButton(0)->getPositionX(), visible().width * 0.25f);
  EXPECT_FLOAT_EQ(boxButton(1)->getPositionX(), visible().width * 0.75f);
  EXPECT_FLOAT_EQ(game->gameOverMenu->getPositionY(), 0.65f * continueButton->getContentSize().height);
  EXPECT_FALSE(game->gameOverBox->isVisible());
  EXPECT_FALSE(game->gameOverMenu->isEnabled());
  EXPECT_EQ(game->gameOverBox->getLocalZOrder(), 999999);
}

// --- a cleared map -------------------------------------------------------------------------

TEST_F(StageClearedTest, ClearingAMapRecordsItAndOffersTheNext) {
  play(1);
  game->inputLocked = true;  // as the winning centre hit leaves it
  game->stageCleared();
  EXPECT_NE(engine::AudioEngine::takePlayLog().find("success1.mp3\n"), std::string::npos);
  // The record belongs to the map just cleared, while mapIndex and the reader's two indices
  // already point to the next one.
  EXPECT_TRUE(engine::KeyValueStore::instance().getBoolForKey("com.zup.yulox.d.flow-lines"));
  EXPECT_EQ(game->mapIndex, 2);
  EXPECT_EQ(reader().currentMapIndex, 2);
  EXPECT_EQ(reader().selectedSubmap, 2);
  EXPECT_EQ(game->mapNode->getChildrenCount(), 0u) << "the rings vanish at once";
  EXPECT_TRUE(game->titleStartItem->isEnabled());
  // The start button works although the lock is still on: the lock stops shots, not this button.
  EXPECT_TRUE(game->inputLocked);
  EXPECT_FALSE(game->expandCounterLabel->isVisible());

  step(0.19f);
  EXPECT_EQ(band(game)->getScaleY(), 0.0f) << "the band waits 0.2 s";
  // The steps add up to 0.71 s: the first ends just short of the wait, the second just after the
  // band, centre and button have reached full size.
  step(0.52f);
  EXPECT_EQ(band(game)->getScaleX(), 1.0f);
  EXPECT_EQ(band(game)->getScaleY(), 1.0f);
  EXPECT_EQ(game->centerSprite->getScale(), 1.0f);
  EXPECT_EQ(game->titleStartItem->getScale(), 1.0f);

  // The scene waits for the start button: taps do not shoot.
  tap(visible().width * 0.5f, visible().height * 0.3f);
  step(0.1f);
  EXPECT_EQ(game->ballsNode->getChildrenCount(), 0u);
  EXPECT_EQ(game->mapNode->getChildrenCount(), 0u);
}

TEST_F(StageClearedTest, AClearSendsTheLinesAwayATenthOfASecondApartFromThreeTenthsOn) {
  play(1);
  ASSERT_EQ(game->linesNode->getChildrenCount(), 3u);
  // A copy of the list, so lines leaving the node do not change it. It does not keep them alive,
  // which is why the tags are read before time moves on.
  const std::vector<engine::Node*> lines = game->linesNode->getChildren();
  game->stageCleared();
  for (const engine::Node* line : lines) EXPECT_EQ(line->getTag(), HelloWorld::kLeavingLineTag);
  struct Case {
    float until;  // seconds after the clear
    std::size_t linesLeft;
  };
  float now = 0.0f;
  // The times count from the clear and lie 0.01 s either side of 0.3, 0.4 and 0.5 s, when one line
  // each goes.
  for (const Case& c :
       {Case{0.29f, 3}, Case{0.31f, 2}, Case{0.39f, 2}, Case{0.41f, 1}, Case{0.49f, 1}, Case{0.51f, 0}}) {
    // step() takes a duration, so it gets the difference: from 0.29 to 0.31 it is 0.02 s.
    step(c.until - now);
    now = c.until;
    EXPECT_EQ(game->linesNode->getChildrenCount(), c.linesLeft) << c.until;
  }
}

TEST_F(StageClearedTest, ClearingTheLastMapReturnsToTheTitleWithoutTheStartButton) {
  play(4);
  game->stageCleared();
  EXPECT_TRUE(engine::KeyValueStore::instance().getBoolForKey("com.zup.yulox.d.flow-last"));
  // With no next map the index becomes -1, and neither the band nor the start button is brought
  // in.
  EXPECT_EQ(game->mapIndex, -1);
  EXPECT_FALSE(game->titleStartItem->isEnabled());
  EXPECT_EQ(game->titleStartItem->getScale(), 0.0f);
  EXPECT_EQ(band(game)->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "success1.mp3\nbuttonpress.mp3\n");
  step(0.6f);
  EXPECT_EQ(runningSceneName(), "title");
}

TEST_F(StageClearedTest, TheStartButtonStartsTheNextMapAndTellsTheHost) {
  play(0);
  // Starting map 0 may already have reached the host, so only the growth of this count is
  // compared.
  const std::size_t startsBefore = hostCallsOf("sendStartMap").size();
  game->stageCleared();
  // Lets the opening, over after about 0.7 s, finish first, so that the closing below starts from
  // full scale.
  step(0.8f);
  (void)engine::AudioEngine::takePlayLog();
  press(game->titleStartItem);
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "buttonpress.mp3\n");
  const std::vector<std::string> starts = hostCallsOf("sendStartMap");
  ASSERT_EQ(starts.size(), startsBefore + 1);
  EXPECT_EQ(starts.back(), R"({"host":"sendStartMap","args":[1,0]})");
  EXPECT_FALSE(game->titleStartItem->isEnabled());
  // Pressing start does not unlock shooting; that comes only once the new map has been built.
  EXPECT_TRUE(game->inputLocked);
  step(0.19f);
  EXPECT_EQ(band(game)->getScaleY(), 1.0f) << "the band waits 0.2 s";
  step(0.52f);
  EXPECT_EQ(band(game)->getScaleY(), 0.0f);
  EXPECT_EQ(game->centerSprite->getScale(), 0.421875f);
  EXPECT_EQ(game->titleStartItem->getScale(), 0.0f);
  step(kBuilt);
  EXPECT_EQ(game->mapIndex, 1);
  EXPECT_EQ(game->mapNode->getChildrenCount(), 1u);
  EXPECT_EQ(game->linesNode->getChildrenCount(), 3u);
  EXPECT_FALSE(game->inputLocked);
}

// --- game over, continue, restart -----------------------------------------------------------

/// Map 0: the first shot breaks the outer ring's only segment, every later shot
/// dies on the deadly inner ring.
class GameOverTest : public FlowScene {
protected:
  // Every test of this fixture starts on map 0, whose two rings make the outcome of each shot
  // certain.
  void SetUp() override {
    FlowScene::SetUp();
    play(0);
  }
  // The outer ring is the second child of the map node; at() throws if the rings are not there.
  [[nodiscard]] std::size_t outerSegments() const {
    return layer()->mapNode->getChildren().at(1)->getChildrenCount();
  }
  /// Breaks the outer segment and dies on the inner ring.
  void breakAndDie() {
    shoot();
    ASSERT_EQ(outerSegments(), 0u);
    shoot();
  }
};

TEST_F(GameOverTest, TheFirstDeathShowsTheBoxRestingOnTheMiddle) {
  breakAndDie();
  step(0.7f);
  EXPECT_TRUE(game->gameOverShown);
  EXPECT_TRUE(game->gameOverBox->isVisible());
  EXPECT_TRUE(game->gameOverMenu->isEnabled());
  EXPECT_TRUE(game->inputLocked);
  EXPECT_FLOAT_EQ(game->gameOverBox->getPositionX(), 0.0f);
  EXPECT_FLOAT_EQ(game->gameOverBox->getPositionY(), visible().height * 0.5f)
      << "its lower edge on the middle";
}

// Calls setGameOver() directly, without a death. With a height of 1920 the box starts at 2880 and
// comes to rest at 960.
TEST_F(GameOverTest, TheBoxSlidesInFromAboveTheScreenOnce) {
  const float height = visible().height;
  game->setGameOver(true);
  EXPECT_FLOAT_EQ(game->gameOverBox->getPositionY(), 1.5f * height);
  step(0.71f);
  EXPECT_FLOAT_EQ(game->gameOverBox->getPositionY(), 0.5f * height);
  game->setGameOver(true);  // already shown: no second slide
  // Read without a step in between: a slide that began again would have put the box back at the
  // top.
  EXPECT_FLOAT_EQ(game->gameOverBox->getPositionY(), 0.5f * height);
  EXPECT_EQ(game->gameOverBox->getNumberOfRunningActions(), 0u);
}

TEST_F(GameOverTest, TheBoxSlidesOutBelowTheScreenAndHides) {
  const float height = visible().height;
  game->setGameOver(true);
  step(0.71f);
  game->setGameOver(false);
  EXPECT_FALSE(game->gameOverMenu->isEnabled()) << "disabled as soon as it starts to leave";
  EXPECT_TRUE(game->gameOverBox->isVisible());
  step(0.71f);
  // The box leaves downwards, not the way it came: from 960 to -960 at a height of 1920.
  EXPECT_FLOAT_EQ(game->gameOverBox->getPositionY(), -0.5f * height);
  EXPECT_FALSE(game->gameOverBox->isVisible());
  // Hiding a hidden box must not start another slide.
  game->setGameOver(false);
  EXPECT_EQ(game->gameOverBox->getNumberOfRunningActions(), 0u);
}

// A box called back while it is still leaving stays up: the leaving slide's
// final hide must not take it away.
TEST_F(GameOverTest, ABoxShownAgainWhileLeavingStaysUp) {
  game->setGameOver(true);
  step(0.71f);
  game->setGameOver(false);
  // Stops partway through the leaving slide, while its hide is still to come.
  step(0.3f);
  game->setGameOver(true);
  // Long enough for the rest of the old slide and the whole new one, so a hide left over from the
  // first would show.
  step(1.0f);
  EXPECT_TRUE(game->gameOverBox->isVisible());
  EXPECT_FLOAT_EQ(game->gameOverBox->getPositionY(), 0.5f * visible().height);
}

TEST_F(GameOverTest, ContinueKeepsTheBrokenSegmentsAndTheNextDeathRebuildsWithoutTheBox) {
  breakAndDie();
  step(0.7f);
  (void)engine::AudioEngine::takePlayLog();
  const std::size_t startsBefore = hostCallsOf("sendStartMap").size();
  press(boxButton(0));
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "buttonpress.mp3\n");
  EXPECT_TRUE(game->continueUsed);
  // Stays set until the player's next shot, and holds back the back key until then.
  EXPECT_TRUE(game->continuePending);
  EXPECT_TRUE(game->skipTutOnce);
  EXPECT_FALSE(game->inputLocked);
  EXPECT_FALSE(game->gameOverShown);
  EXPECT_EQ(outerSegments(), 0u) << "broken segments stay broken";

  shoot();  // through the open outer ring onto the deadly one
  EXPECT_NE(engine::AudioEngine::takePlayLog().find("game_over.wav\n"), std::string::npos);
  // The continue is spent, so this death skips the box and rebuilds the map by itself; the rebuild
  // then clears continueUsed.
  EXPECT_FALSE(game->gameOverShown);
  EXPECT_FALSE(game->gameOverBox->isVisible());
  step(kBuilt);
  EXPECT_EQ(outerSegments(), 1u) << "rebuilt";
  EXPECT_FALSE(game->continueUsed);
  // Neither the continue nor the rebuild counts as a start for the host; the start button after a
  // clear does.
  EXPECT_EQ(hostCallsOf("sendStartMap").size(), startsBefore);
}

TEST_F(GameOverTest, RestartRebuildsAndTheNextDeathShowsTheBoxAgain) {
  breakAndDie();
  step(0.7f);
  const std::size_t startsBefore = hostCallsOf("sendStartMap").size();
  press(boxButton(1));
  EXPECT_FALSE(game->gameOverShown);
  step(kBuilt);
  EXPECT_EQ(game->mapIndex, 0);
  EXPECT_EQ(outerSegments(), 1u);
  EXPECT_FALSE(game->inputLocked);
  breakAndDie();
  // No continue was used, so the second death offers the box again.
  EXPECT_TRUE(game->gameOverShown);
  EXPECT_EQ(hostCallsOf("sendStartMap").size(), startsBefore);
}

TEST_F(GameOverTest, AfterContinueTheBackKeyWaitsForAShot) {
  breakAndDie();
  step(0.7f);
  press(boxButton(0));
  pressBackKey();
  // Leaving for the title takes at most 0.6 s, so after a full second a back key that worked would
  // have shown.
  step(1.0f);
  EXPECT_EQ(runningSceneName(), "game");
  tap(visible().width * 0.5f, visible().height * 0.3f);
  step(kFrame);
  EXPECT_FALSE(layer()->continuePending);
  pressBackKey();
  step(0.6f);
  EXPECT_EQ(runningSceneName(), "title");
}

// Uses the plain fixture because GameOverTest would start map 0, and this needs a launcher that
// turns.
TEST_F(StageClearedTest, ContinueOnAGoRoundMapRestartsTheLauncherWithOneFreshBall) {
  play(2);
  shoot();  // the go-round ball dies on the deadly ring
  ASSERT_TRUE(game->gameOverShown);
  step(0.7f);
  press(boxButton(0));
  EXPECT_FALSE(game->ballInFlight);
  ASSERT_EQ(game->ballQueueNode->getChildrenCount(), 1u);
  const engine::Node* ball = game->ballQueueNode->getChildren().front();
  EXPECT_EQ(ball->getTag(), Ball::kTag);
  EXPECT_EQ(ball->getColor(), HelloWorld::currentScheme().ball);
  EXPECT_EQ(game->launcherPivot->getPosition(), HelloWorld::fieldCenter());
  EXPECT_EQ(game->launcherArm->getPosition(), (engine::Vec2{0.0f, -0.4f * visible().width}));
  const float rotation = game->launcherPivot->getRotation();
  step(0.5f);  // a turn every 2 s, clockwise
  // Measured as a difference, so the starting angle does not matter: 0.5 s of a 2 s turn is a
  // quarter, 90 degrees, with 1 degree allowed for frame steps.
  EXPECT_NEAR(game->launcherPivot->getRotation() - rotation, 90.0f, 1.0f);
}

}  // namespace
