/*
 * Plays maps of the flow level file and reads colours back from the director's clear colour and
 * from the scene's nodes. Expected values come from the colour schemes in the shared map reader,
 * or from literals worked out by hand. The reader is shared state: the tests select a world and
 * category on it, and one writes a ball colour into a scheme before the map is played. The last
 * test skips from one map to the next and samples the nodes at once, midway and after the end of
 * the change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Color.h"
#include "engine/runtime/Director.h"
#include "tests/unit/game/FlowScene.h"

namespace {

using engine::Color3B;

using ColorsTest = FlowScene;

engine::Color4F clearColor() {
  return engine::Director::getInstance().getClearColor();
}

/// The scheme of classic position `position` of the flow level file.
ColorScheme schemeAt(int position) {
  // Leaves world 0 and the classic category selected on the shared reader. Positions count from 0
  // and levels from 1, hence the + 1.
  MapReader& levels = *MapReader::getInstance();
  levels.selectWorld(0);
  levels.selectedCategory = GameMode::classic;
  return levels.getShemeForLevel(position + 1);
}

TEST_F(ColorsTest, TheBackgroundIsTheMapsOwnColourOrTheSchemes) {
  struct Case {
    int position;
    bool ownColour;  // backgroundColorCode 0 (the first colour of the list), else -1
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    fresh();
    play(c.position);
    const Color3B expected = c.ownColour ? Color3B{200, 40, 40} : HelloWorld::currentScheme().background;
    EXPECT_EQ(clearColor(), engine::Color4F(expected)) << c.position;
    EXPECT_EQ(clearColor().a, 1.0f);
  }
}

TEST_F(ColorsTest, WithoutAMapTheBackgroundIsTheSchemes) {
  play(0);
  game->mapIndex = -1;
  game->updateClearColor();
  EXPECT_EQ(clearColor(), engine::Color4F(HelloWorld::currentScheme().background));
}

TEST_F(ColorsTest, TheCentreTargetIsTheBallColourDarkenedAndCutToWholeSteps) {
  struct Case {
    Color3B ball;
    Color3B target;
  };
  // The target is channel * 93 / 100 in whole numbers: 255 gives 237, and 15 gives 13 because
  // 13.95 is cut, not rounded. A channel of 1 ends at 0.
  for (const Case& c : {Case{{255, 255, 255}, {237, 237, 237}}, Case{{100, 15, 1}, {93, 13, 0}},
                        Case{{0, 128, 200}, {0, 119, 186}}}) {
    fresh();
    MapReader& levels = reader();
    levels.selectWorld(0);
    levels.selectedCategory = GameMode::classic;
    // Written before play(0), since the centre's colour is checked straight after it with no
    // further step.
    levels.schemes[static_cast<std::size_t>(levels.getCurrentShemeID(1))].ball = c.ball;
    play(0);
    EXPECT_EQ(game->centerSprite->getColor(), c.target);
  }
}

// After a skip to a map of another scheme the tinted parts change over 0.4 s
// while the background and the game-over box change at once.
TEST_F(ColorsTest, TintedPartsChangeSmoothlyAndTheRestAtOnce) {
  const ColorScheme before = schemeAt(0);
  const ColorScheme after = schemeAt(1);
  // The halfway check needs colours that really differ between the two schemes; equal ones would
  // already match their target.
  ASSERT_NE(before.ball, after.ball);
  ASSERT_NE(before.button, after.button);
  ASSERT_NE(before.shellType1, after.shellType1);
  play(0);
  press(game->skipButton);  // to position 1 (theme 1); then a frame of the tint
  std::vector<engine::Node*> tinted{game->centerSprite,
                                    game->backButton->getNormalImage(),
                                    game->backButton->getNormalImage()->getChildren().front(),
                                    game->skipButton->getNormalImage(),
                                    game->skipButton->getNormalImage()->getChildren().front(),
                                    game->overlayNode->getChildByTag(HelloWorld::kStageClearedBandTag)};
  // Same order as the nodes in tinted, because the loops below pair them by index.
  const std::vector<Color3B> targets{
      {static_cast<std::uint8_t>(after.ball.r * 93 / 100), static_cast<std::uint8_t>(after.ball.g * 93 / 100),
       static_cast<std::uint8_t>(after.ball.b * 93 / 100)},
      after.button,
      after.shellType1,
      after.button,
      after.shellType1,
      after.button};

  // At once: the background, the box, its title, its button layers and labels.
  EXPECT_EQ(clearColor(), engine::Color4F(after.background));
  EXPECT_EQ(game->terminationMarker->getColor(), after.shellType1);
  EXPECT_EQ(game->gameOverBox->getColor(), after.button);
  EXPECT_EQ(game->gameOverBox->getChildByTag(HelloWorld::kGameOverLabelTag)->getColor(), after.shellType0);
  for (std::size_t i = 0; i < 2; ++i) {
    const engine::Node* button = boxButton(i)->getNormalImage();
    EXPECT_EQ(button->getColor(), after.background) << i;
    EXPECT_EQ(button->getChildren().front()->getColor(), after.shellType0) << i;
  }

  step(0.2f);
  for (std::size_t i = 0; i < tinted.size(); ++i) {
    EXPECT_NE(tinted[i]->getColor(), targets[i]) << "half way: " << i;
  }
  // Together the two steps make 0.41 s, just past the 0.4 s change.
  step(0.21f);
  for (std::size_t i = 0; i < tinted.size(); ++i) {
    EXPECT_EQ(tinted[i]->getColor(), targets[i]) << "done: " << i;
  }
}

}  // namespace
