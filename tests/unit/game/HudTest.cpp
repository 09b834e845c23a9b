/*
 * Drives a running game scene and reads its node tree to check the HUD buttons, the start button
 * and the tutorial bands. A test puts a map on with play(), acts through press(), tap() or
 * shoot(), and lets time pass with step() so that fades, builds and moves can run before their
 * result is read. Loops that play a map per case call fresh() before play(). Expected image sizes
 * come from the sprite frames through frameSize(), while tutorial() and words() read the bands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "tests/unit/game/FlowScene.h"

namespace {

using HudTest = FlowScene;

// A missing frame is reported by its name with EXPECT and not ASSERT, because gtest's fatal checks
// cannot be used in a function that returns a value.
engine::Size frameSize(const char* name) {
  const engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
  EXPECT_NE(frame, nullptr) << name;
  return engine::Sprite::createWithSpriteFrameName(name)->getContentSize();
}

// --- HUD ----------------------------------------------------------------------------------

TEST_F(HudTest, BackAndSkipStandInTheHudMenuWithTheirIcons) {
  play(0);
  const float k = game->uiScale;
  const engine::Node* menu = game->backButton->getParent();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getParent(), game->hudNode);
  EXPECT_EQ(menu->getChildren(), (std::vector<engine::Node*>{game->backButton, game->skipButton}));
  EXPECT_EQ(menu->getPosition(), (engine::Vec2{0.0f, 0.0f}));
  // uiScale applies to the back button's place alone. With a scale of 0.5 it would stand at (50,
  // -45), while the skip button keeps its 100 points from the right edge and 90 below the menu's
  // origin.
  EXPECT_EQ(game->backButton->getPosition(), (engine::Vec2{100.0f * k, -90.0f * k})) << "after the opening";
  EXPECT_EQ(game->skipButton->getPosition(), (engine::Vec2{visible().width - 100.0f, -90.0f}));
  struct Case {
    engine::MenuItem* button;
    const char* icon;
  };
  for (const Case& c :
       {Case{game->backButton, "buttonBackHUD.png"}, Case{game->skipButton, "buttonSkipHUD.png"}}) {
    const engine::Node* image = c.button->getNormalImage();
    EXPECT_EQ(image->getContentSize(), frameSize("buttonHUD.png")) << c.icon;
    ASSERT_EQ(image->getChildrenCount(), 1u) << c.icon;
    const engine::Node* icon = image->getChildren().front();
    EXPECT_EQ(icon->getContentSize(), frameSize(c.icon));
    EXPECT_EQ(icon->getLocalZOrder(), 1);
    EXPECT_EQ(icon->getPosition(),
              (engine::Vec2{image->getContentSize().width * 0.5f, image->getContentSize().height * 0.5f}));
  }
}

TEST_F(HudTest, BackButtonAndBackKeyLeadToTheTitleThroughAHalfSecondFade) {
  const std::vector<std::pair<const char*, std::function<void(HelloWorld*)>>> ways{
      {"button", [](HelloWorld* layerOnStage) { press(layerOnStage->backButton); }},
      {"key", [](HelloWorld*) { pressBackKey(); }},
  };
  for (const auto& [name, goBack] : ways) {
    fresh();
    play(1);
    goBack(game);
    EXPECT_EQ(engine::AudioEngine::takePlayLog(), "buttonpress.mp3\n") << name;
    // The timeline: after one frame the transition is on, 0.2 s later the game is still the
    // running scene, and after 0.5 s plus that frame the title runs and the transition is over.
    step(kFrame);
    EXPECT_TRUE(engine::Director::getInstance().isInTransition()) << name;
    step(0.2f);
    EXPECT_EQ(runningSceneName(), "game") << name;
    step(0.3f);
    EXPECT_EQ(runningSceneName(), "title") << name;
    EXPECT_FALSE(engine::Director::getInstance().isInTransition()) << name;
    EXPECT_FALSE(engine::KeyValueStore::instance().getBoolForKey("com.zup.yulox.d.flow-lines")) << name;
  }
}

TEST_F(HudTest, SkipLoadsTheNextMapWithoutMarkingOrTellingAnyone) {
  play(1);
  // play() may have reported a start of its own, so the count is compared before and after the
  // press instead of with zero.
  const std::size_t startsBefore = hostCallsOf("sendStartMap").size();
  press(game->skipButton);
  EXPECT_EQ(engine::AudioEngine::takePlayLog(), "buttonpress.mp3\n");
  // The index changes in both the scene and the reader with the press itself, before any time is
  // stepped. isGoRound is read after kBuilt because it shows which map was really built.
  EXPECT_EQ(game->mapIndex, 2);
  EXPECT_EQ(reader().currentMapIndex, 2);
  step(kBuilt);
  EXPECT_TRUE(game->isGoRound) << "map 2 is built";
  EXPECT_FALSE(engine::KeyValueStore::instance().getBoolForKey("com.zup.yulox.d.flow-lines"));
  EXPECT_EQ(hostCallsOf("sendStartMap").size(), startsBefore);
}

TEST_F(HudTest, SkipAtTheEndOfTheListOrBeforeALockedSectionReturnsToTheTitle) {
  struct Case {
    int position;
    int category;
  };
  // Position 4 is the end of the classic list, and position 0 of termination is followed by a
  // locked section. Neither has a map to go on to, so the index becomes -1 at once, and 0.6 s
  // outlasts the half-second fade.
  for (const Case& c : {Case{4, GameMode::classic}, Case{0, GameMode::termination}}) {
    fresh();
    play(c.position, c.category);
    press(game->skipButton);
    EXPECT_EQ(game->mapIndex, -1) << c.category;
    step(0.6f);
    EXPECT_EQ(runningSceneName(), "title") << c.category;
  }
}

TEST_F(HudTest, SkipWhileAClearedMapWaitsLoadsTheMapAfterTheNext) {
  play(0);
  game->inputLocked = true;  // as the winning centre hit leaves it
  game->stageCleared();      // map 1 waits for the start button
  step(0.8f);
  // stageCleared() has already moved on from map 0 to the waiting map 1, so the skip leads to 2
  // without map 1 having been played.
  press(game->skipButton);
  EXPECT_EQ(game->mapIndex, 2);
  step(kBuilt);
  EXPECT_TRUE(game->isGoRound) << "map 2 is built";
  // Building map 2 does not start play: the start button still waits, so a tap on the field must
  // leave no ball, neither in flight nor in ballsNode.
  tap(visible().width * 0.5f, visible().height * 0.3f);
  step(kFrame);
  EXPECT_FALSE(game->ballInFlight) << "no shot while the start button waits";
  EXPECT_EQ(game->ballsNode->getChildrenCount(), 0u);
  press(game->titleStartItem);
  EXPECT_EQ(game->mapIndex, 2);
  step(kBuilt);
  EXPECT_FALSE(game->titleStartItem->isEnabled());
  shoot();
  EXPECT_TRUE(game->gameOverShown) << "the go-round ball flew and died on the deadly ring";
}

// --- start button ------------------------------------------------------------------------

TEST_F(HudTest, TheStartButtonSitsOnTheCentreTargetAndHidesDuringPlay) {
  play(0);
  engine::MenuItem* item = game->titleStartItem;
  const engine::Node* menu = item->getParent();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getParent(), game->centerSprite);
  EXPECT_EQ(menu->getPosition(), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(menu->getAnchorPoint(), (engine::Vec2{0.0f, 0.0f}));
  EXPECT_EQ(item->getPosition(), (engine::Vec2{134.0f, 128.0f}));
  const engine::Node* image = item->getNormalImage();
  // The image is a layer twice as wide and high as the top frame, and its one child sits at
  // (top.width, top.height), which is the middle of that layer. Its anchor point is not ignored,
  // so it counts when the layer is placed.
  EXPECT_NE(dynamic_cast<const engine::Layer*>(image), nullptr);
  EXPECT_FALSE(image->isIgnoreAnchorPointForPosition());
  const engine::Size top = frameSize("titleStartButtonTop.png");
  EXPECT_EQ(image->getContentSize(), (engine::Size{2.0f * top.width, 2.0f * top.height}));
  ASSERT_EQ(image->getChildrenCount(), 1u);
  EXPECT_EQ(image->getChildren().front()->getPosition(), (engine::Vec2{top.width, top.height}));
  EXPECT_FALSE(item->isEnabled());
  EXPECT_EQ(item->getScale(), 0.0f);
  EXPECT_EQ(game->centerSprite->getScale(), 0.421875f);
  EXPECT_EQ(game->centerSprite->getPosition(), HelloWorld::fieldCenter());
}

// --- tutorial --------------------------------------------------------------------------------

/// The texts of the labels of `band`, in child order.
std::vector<std::string> words(const engine::Node* band) {
  std::vector<std::string> texts;
  for (const engine::Node* child : band->getChildren()) {
    // The cast to a reference throws std::bad_cast for a child that is no label, so a foreign node
    // in a band fails the test instead of being passed over.
    texts.push_back(dynamic_cast<const engine::Label&>(*child).getString());
  }
  return texts;
}

engine::Node* tutorial(const HelloWorld* scene) {
  return scene->getChildByTag(HelloWorld::kTutorialHolderTag);
}

TEST_F(HudTest, TheTutorialsThirdBandNamesTheGoalOfTheMap) {
  struct Case {
    int position;
    int category;
    std::vector<std::string> goal;
  };
  // The leading space of a later word is the gap to the word before it, because the labels stand
  // edge to edge. The goal of one label has no highlighted word, so the ball colour is checked for
  // two labels alone.
  for (const Case& c : {Case{0, GameMode::classic, {"Succeed by shooting at the", " middle"}},
                        Case{0, GameMode::termination, {"Destroy all shells to advance"}}}) {
    fresh();
    play(c.position, c.category);
    const engine::Node* holder = tutorial(game);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getPosition(), (engine::Vec2{0.0f, 0.25f * visible().height}));
    ASSERT_EQ(holder->getChildrenCount(), 3u);
    const std::vector<engine::Node*> bands = holder->getChildren();
    EXPECT_EQ(words(bands[0]), std::vector<std::string>{"Tap anywhere to shoot"});
    EXPECT_EQ(words(bands[1]), (std::vector<std::string>{"Don't touch", " colored", " shells"}));
    EXPECT_EQ(words(bands[2]), c.goal);
    const ColorScheme scheme = HelloWorld::currentScheme();
    if (c.goal.size() == 2) {
      EXPECT_EQ(bands[2]->getChildren()[1]->getColor(), scheme.ball);
    }
    EXPECT_EQ(bands[1]->getChildren()[1]->getColor(), scheme.shellType1);
    EXPECT_EQ(bands[1]->getChildren()[0]->getColor(), scheme.shellType0);
    for (const engine::Node* band : bands) {
      EXPECT_EQ(band->getColor(), scheme.button);
      EXPECT_FLOAT_EQ(band->getContentSize().width, visible().width);
      // The height of the first word as the font sets it (before any
      // shrinking to fit) + 4; the row keeps inside the screen less a margin.
      const auto* first = dynamic_cast<const engine::Label*>(band->getChildren()[0]);
      ASSERT_NE(first, nullptr);
      EXPECT_FLOAT_EQ(band->getContentSize().height, first->getTextSize().height + 4.0f);
      float row = 0.0f;
      for (const engine::Node* word : band->getChildren()) row += word->getContentSize().width;
      EXPECT_LE(row, visible().width - 40.0f + 0.01f);
    }
    // Neighbouring bands of equal height stand one and a half heights apart: with bands 40 high
    // they are at 60, 0 and -60, which leaves 20 points free between them.
    EXPECT_FLOAT_EQ(bands[0]->getPositionY(), 1.5f * bands[0]->getContentSize().height);
    EXPECT_FLOAT_EQ(bands[1]->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(bands[2]->getPositionY(), -1.5f * bands[2]->getContentSize().height);
  }
}

TEST_F(HudTest, TheWordsOfABandStandSideBySideCentredOnAWholePoint) {
  play(0);
  const engine::Node* band = tutorial(game)->getChildren()[1];
  const std::vector<engine::Node*> labels = band->getChildren();
  float total = 0.0f;
  for (const engine::Node* label : labels) total += label->getContentSize().width;
  // Half the row is cut to whole points before it is taken from the middle: a row 301 wide on a
  // 960-point screen starts at 480 - 150 = 330. From there x is the left edge of the next label,
  // whose position is its centre.
  float x = visible().width * 0.5f - std::trunc(total * 0.5f);
  for (const engine::Node* label : labels) {
    const float width = label->getContentSize().width;
    EXPECT_FLOAT_EQ(label->getPositionX(), x + width * 0.5f);
    EXPECT_FLOAT_EQ(label->getPositionY(), band->getContentSize().height * 0.5f);
    x += width;
  }
  // A lone word stands at the exact middle; the row rule would put a word 301 wide half a point
  // further right.
  const engine::Node* single = tutorial(game)->getChildren()[0]->getChildren()[0];
  EXPECT_FLOAT_EQ(single->getPositionX(), visible().width * 0.5f);
}

TEST_F(HudTest, TheFirstShotSendsTheTutorialDownAndARestartRaisesTheSameBands) {
  play(0);
  engine::Node* holder = tutorial(game);
  const std::vector<engine::Node*> bands = holder->getChildren();
  shoot();  // breaks the outer ring
  EXPECT_FLOAT_EQ(holder->getPositionY(), -0.5f * visible().height);
  shoot();  // dies
  ASSERT_TRUE(game->gameOverShown);
  step(0.7f);
  press(boxButton(1));
  step(kBuilt);
  EXPECT_FLOAT_EQ(holder->getPositionY(), 0.25f * visible().height);
  EXPECT_EQ(holder->getChildren(), bands) << "not rebuilt";
}

TEST_F(HudTest, AfterContinueTheRebuildShowsNoTutorialOnce) {
  play(0);
  engine::Node* holder = tutorial(game);
  shoot();
  shoot();
  ASSERT_TRUE(game->gameOverShown);
  step(0.7f);
  press(boxButton(0));
  shoot();  // dies again: the map is rebuilt at once
  step(kBuilt);
  // The flag is spent by this one rebuild, and the holder is still where the first shot sent it.
  EXPECT_FALSE(game->skipTutOnce);
  EXPECT_FLOAT_EQ(holder->getPositionY(), -0.5f * visible().height);
}

}  // namespace
