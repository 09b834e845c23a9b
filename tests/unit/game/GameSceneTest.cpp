/*
 * Tests the running game layer from creation to map switches: the node tree, touches and keys, the
 * ball step, titles, tutorial, host polls and the drifting pentagons. Most tests start a map, step
 * past the opening build with kOpening and then act through the event dispatcher or call the layer
 * directly. Results are read from the layer's own fields and nodes, so timing matters: a check
 * made before the build ends sees locked input and no rings. Tests with several cases call
 * TearDown and SetUp themselves where a case needs a fresh scene.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/SilhouetteNode.h"
#include "game/Ball.h"
#include "game/HelloWorld.h"
#include "level/MapReader.h"
#include "tests/unit/game/GameSceneFixture.h"

namespace {

engine::Director& director() {
  return engine::Director::getInstance();
}

/// Time for the opening build of the first map to finish: 0.45 s to the build
/// and at most 0.4 s to the unlock.
constexpr float kOpening = 0.9f;

using GameSceneTest = GameSceneFixture;

// --- creation ---------------------------------------------------------------------------

TEST_F(GameSceneTest, CreationBuildsTheSceneAndTheFirstMapAndReportsTheStart) {
  start(3);
  EXPECT_EQ(scene->getName(), "game");
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_EQ(scene->getChildren().front(), layer());
  EXPECT_EQ(currentScene, layer());
  EXPECT_TRUE(layer()->inputLocked);
  EXPECT_FALSE(layer()->titleShown);
  EXPECT_EQ(layer()->mapIndex, 3);
  // The visible height is 960 * 1920 / 1080 = 1706.67 points, so the scale comes out slightly
  // above 1, at about 1.0004.
  EXPECT_NEAR(layer()->uiScale, visible().height / 1706.0f, 1e-6f);
  EXPECT_EQ(layer()->pentagonsNode->getChildrenCount(), 22u);
  EXPECT_EQ(hostCallsOf("sendStartMap"), std::vector<std::string>{R"({"host":"sendStartMap","args":[3,0]})"});
  // The rings come 0.45 s after the switch, shooting is allowed after the build.
  step(0.4f);
  // At 0.4 s the build is still 0.05 s away. The second step brings the total to 0.9 s, past both
  // the build and the unlock.
  EXPECT_EQ(layer()->mapNode->getChildrenCount(), 0u);
  step(kOpening - 0.4f);
  EXPECT_EQ(layer()->mapNode->getChildrenCount(), 3u);
  EXPECT_FALSE(layer()->inputLocked);
}

TEST_F(GameSceneTest, TheLayersChildrenStandInTheirDrawingOrder) {
  start(0);
  // Half the screen width below the top edge, so the playing field touches the top and both sides:
  // (480, 1226.67) on this screen.
  const engine::Vec2 center{visible().width * 0.5f, visible().height - visible().width * 0.5f};
  struct Case {
    const engine::Node* node;
    int z;
  };
  for (const Case& c :
       {Case{game->pentagonsNode, 0}, Case{game->mapNode, 0}, Case{game->particleBatch, 1},
        Case{game->shardsNode, 2}, Case{game->centerSprite, 2}, Case{game->linesNode, 2},
        Case{game->launcherPivot, 2}, Case{game->terminationMarker, 3}, Case{game->ballsNode, 3},
        Case{game->revertMarker, 4}, Case{game->hudNode, 50}, Case{game->overlayNode, 99}}) {
    if (c.node == nullptr) continue;  // built by a unit not on stage in this build
    EXPECT_EQ(c.node->getParent(), game);
    EXPECT_EQ(c.node->getLocalZOrder(), c.z);
  }
  EXPECT_EQ(game->mapNode->getPosition(), center);
  EXPECT_EQ(game->hudNode->getPosition(), (engine::Vec2{0.0f, visible().height}));
  EXPECT_EQ(game->expandCounterLabel->getParent(), game->centerSprite);
  EXPECT_EQ(game->ballQueueNode->getParent(), game->launcherArm);
  EXPECT_EQ(game->launcherArm->getParent(), game->launcherPivot);
  // The centre sprite is checked only after the opening, when its position and scale have settled.
  step(kOpening);
  EXPECT_EQ(game->centerSprite->getPosition(), center);
  EXPECT_FLOAT_EQ(game->centerSprite->getScale(), 0.421875f);
}

// --- touches and keys ----------------------------------------------------------------------

TEST_F(GameSceneTest, OnlyTapsOnTheLowerThreeQuartersAskForAShot) {
  start(0);
  step(kOpening);
  const float height = visible().height;
  struct Case {
    float y;
    bool claimed;
  };
  // The limit is 0.75 * 1706.67 = 1280 points and belongs to the refused part: one point below it
  // is claimed, the limit itself is not.
  for (const Case& c : {Case{10.0f, true}, Case{height * 0.5f, true}, Case{height * 0.75f - 1.0f, true},
                        Case{height * 0.75f, false}, Case{height - 300.0f, false}}) {
    // No frame runs inside this loop to use up the request, so without the reset a refused touch
    // would still find the flag of the one before.
    layer()->shotRequested = false;
    touchDown(480.0f, c.y);
    EXPECT_EQ(director().getEventDispatcher().isTouchInProgress(), c.claimed) << c.y;
    EXPECT_EQ(layer()->shotRequested, c.claimed) << c.y;
    EXPECT_EQ(layer()->touchDown, c.claimed) << c.y;
    touchUp(480.0f, c.y);
    EXPECT_FALSE(layer()->touchDown);
  }
}

TEST_F(GameSceneTest, ASecondFingerWhileOneIsHeldIsRefused) {
  start(0);
  step(kOpening);
  touchDown(480.0f, 400.0f);
  ASSERT_TRUE(layer()->touchDown);
  // The first finger has set the request; it is cleared so that only the second could set it
  // again.
  layer()->shotRequested = false;
  const engine::Touch second;
  // Calls the listener itself, so the refusal tested is the layer's own and not one of the
  // dispatcher.
  EXPECT_FALSE(layer()->touchListener->onTouchBegan(second));
  EXPECT_FALSE(layer()->shotRequested);
}

TEST_F(GameSceneTest, TwoTapsInOneFrameGiveOneShot) {
  start(0);
  step(kOpening);
  tap(480.0f, 400.0f);
  tap(480.0f, 500.0f);
  // The request is a flag and not a count, so two taps before the same frame collapse into one.
  // The short second frame that step adds must not launch another ball either.
  step(kFrame);
  EXPECT_FALSE(layer()->shotRequested);
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 1u);
}

TEST_F(GameSceneTest, ATapWhileInputIsLockedIsLost) {
  start(0);
  step(0.1f);
  ASSERT_TRUE(layer()->inputLocked);
  tap(480.0f, 400.0f);
  step(kFrame);
  EXPECT_FALSE(layer()->shotRequested);
  // Waits until input is unlocked: a tap that had been stored instead of dropped would launch its
  // ball by now.
  step(kOpening);
  EXPECT_EQ(layer()->ballsNode->getChildrenCount(), 0u);
}

TEST_F(GameSceneTest, LeavingTheStageUnregistersBothListeners) {
  start(0);
  ASSERT_NE(layer()->touchListener, nullptr);
  ASSERT_NE(layer()->keyListener, nullptr);
  engine::EventListener* touch = layer()->touchListener;
  // The extra reference keeps the listener alive after the layer lets go of it, so that its
  // registration can still be asked.
  touch->retain();
  layer()->onExit();
  EXPECT_EQ(layer()->touchListener, nullptr);
  EXPECT_EQ(layer()->keyListener, nullptr);
  EXPECT_FALSE(touch->isRegistered());
  touch->release();
  layer()->onEnter();  // back on stage for the tear-down
}

TEST_F(GameSceneTest, TheBackKeyLeadsToTheTitleUnlessAContinueWaitsForItsShot) {
  struct Case {
    engine::KeyCode key;
    bool continuePending;
    const char* sceneAfter;
  };
  for (const Case& c :
       {Case{engine::KeyCode::Back, false, "title"}, Case{engine::KeyCode::Back, true, "game"},
        Case{engine::KeyCode::Unknown, false, "game"}}) {
    start(0);
    step(kOpening);
    // Set by hand in place of a real game over and continue; with it the back key must leave the
    // game scene running.
    layer()->continuePending = c.continuePending;
    director().getEventDispatcher().dispatchKeyPressed(c.key);
    director().getEventDispatcher().dispatchKeyReleased(c.key);
    step(0.6f);  // the fade through black takes 0.5 s
    EXPECT_EQ(director().getRunningScene()->getName(), c.sceneAfter) << c.continuePending;
    // Renewing at the end of a pass leaves a fresh fixture for the next one, and after the last
    // pass for gtest's own TearDown.
    TearDown();
    SetUp();
  }
}

// --- the frame step ------------------------------------------------------------------------

TEST_F(GameSceneTest, EveryFlyingBallMovesOnceAFrameAlsoWhenOneBeforeItBreaksInThatFrame) {
  start(0);
  step(kOpening);
  // The outer ring held still with its breakable segment 0 below the centre;
  // the first ball just short of that ring's inner edge, the others far below.
  engine::Node* outer = game->mapNode->getChildren()[2];
  // Without its actions the ring cannot turn away, so the breakable segment stays in the ball's
  // path.
  outer->stopAllActions();
  outer->setRotation(135.0f);
  const engine::Vec2 center = game->centerSprite->getPosition();
  const MapReader* reader = MapReader::getInstance();
  // Ring i has its outer radius at startRadius + i * shell distance; the outermost is ring 2, and
  // its inner edge lies one shell width further in.
  const float innerEdge =
      static_cast<float>(reader->startRadius + 2 * reader->getShellDistance() - reader->shellWidth);
  const float starts[] = {center.y - innerEdge - 5.0f, 100.0f, 200.0f};
  std::vector<Ball*> balls;
  for (const float y : starts) {
    Ball* ball = Ball::createBall();
    ASSERT_NE(ball, nullptr);
    ball->setPosition(center.x, y);
    // Position and last position agree, so each ball begins with no movement behind it.
    ball->lastPos = ball->getPosition();
    game->ballsNode->addChild(ball);
    balls.push_back(ball);
  }
  const std::size_t segments = outer->getChildrenCount();
  step(kFrame);
  ASSERT_EQ(game->ballsNode->getChildrenCount(), 2u);
  EXPECT_EQ(outer->getChildrenCount(), segments - 1);  // the first ball broke a segment
  const float rise = balls[1]->getPositionY() - starts[1];
  EXPECT_GT(rise, 0.0f);
  // The two surviving balls are compared with each other and not with a fixed speed. If removing
  // the first ball made the loop skip the next one or move it twice, their rises would differ.
  EXPECT_NEAR(balls[2]->getPositionY() - starts[2], rise, 1e-3f);
}

// --- map switch ------------------------------------------------------------------------------

TEST_F(GameSceneTest, LoadingTheMapOnScreenWithoutForceChangesNothing) {
  start(0);
  step(kOpening);
  // The old pointers are kept to show identity: an unchanged map keeps the very same label and
  // ring, not equal copies.
  const engine::Label* title = layer()->mapTitleLabel;
  const engine::Node* ring = layer()->mapNode->getChildren().front();
  layer()->loadMap(0, false);
  EXPECT_EQ(layer()->mapTitleLabel, title);
  EXPECT_EQ(layer()->getActionByTag(HelloWorld::kMapBuildActionTag), nullptr);
  EXPECT_FALSE(layer()->inputLocked);
  // Long enough for a build to have run, had one been started after all.
  step(1.0f);
  EXPECT_EQ(layer()->mapNode->getChildren().front(), ring);
}

TEST_F(GameSceneTest, LoadingTheMapOnScreenWithForceRebuildsIt) {
  start(0);
  step(kOpening);
  const engine::Node* ring = layer()->mapNode->getChildren().front();
  layer()->loadMap(0, true);
  // Input locks and mapReady falls within the call itself, before any frame; both turn back once
  // the rebuild is done.
  EXPECT_TRUE(layer()->inputLocked);
  EXPECT_FALSE(layer()->mapReady);
  EXPECT_NE(layer()->getActionByTag(HelloWorld::kMapBuildActionTag), nullptr);
  step(kOpening);
  ASSERT_EQ(layer()->mapNode->getChildrenCount(), 3u);
  EXPECT_NE(layer()->mapNode->getChildren().front(), ring);
  EXPECT_TRUE(layer()->mapReady);
  EXPECT_FALSE(layer()->inputLocked);
}

TEST_F(GameSceneTest, ALoadForAnIndexThatNamesNoMapLeavesTheSceneAsItIs) {
  start(0);
  step(kOpening);
  // One index below the list and one beyond it. Force is set, so the refusal cannot come from the
  // map being on screen already.
  for (const int index : {-1, 99}) {
    layer()->loadMap(index, true);
    EXPECT_EQ(layer()->mapIndex, 0);
    EXPECT_FALSE(layer()->inputLocked);
  }
}

TEST_F(GameSceneTest, TitleLabelsSlideAwayFromTheLowerMap) {
  struct Case {
    int from;
    int to;
    float direction;  // of both slides: +1 right, -1 left
  };
  // Going to a higher map slides left: from 0 to 5 the new label starts at 480 + 150 = 630 and
  // ends at 480, while the old one moves from its place to 150 further left. Going from 5 to 2
  // mirrors this.
  for (const Case& c : {Case{0, 5, -1.0f}, Case{5, 2, 1.0f}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    start(c.from);
    step(kOpening);
    engine::Label* old = layer()->mapTitleLabel;
    // The slide ends by removing the old label from the tree; the reference keeps it readable for
    // the checks after that.
    old->retain();
    const float oldX = old->getPositionX();
    // The selection comes first, because the title takes its number from the reader's selected
    // position and not from the index given to loadMap.
    MapReader::getInstance()->selectSubmap(c.to);
    layer()->loadMap(c.to, false);
    engine::Label* fresh = layer()->mapTitleLabel;
    const float middle = visible().width * 0.5f;
    EXPECT_FLOAT_EQ(fresh->getPositionX(), middle - 150.0f * c.direction);
    EXPECT_EQ(fresh->getOpacity(), 0);
    EXPECT_EQ(fresh->getString(), "classic " + std::to_string(c.to + 1));
    step(0.6f);
    EXPECT_FLOAT_EQ(fresh->getPositionX(), middle);
    EXPECT_EQ(fresh->getOpacity(), 255);
    EXPECT_FLOAT_EQ(old->getPositionX(), oldX + 150.0f * c.direction);
    EXPECT_EQ(old->getParent(), nullptr);  // faded and removed
    old->release();
    TearDown();
    SetUp();
  }
}

TEST_F(GameSceneTest, TheTitleNamesTheModeAndTheMapNumber) {
  struct Case {
    int category;
    const char* word;
  };
  for (const Case& c : {Case{GameMode::classic, "classic"}, Case{GameMode::termination, "termination"},
                        Case{GameMode::expansion, "expansion"}, Case{GameMode::goRound, "go round"},
                        Case{GameMode::classicExpert, "classic expert"},
                        Case{GameMode::terminationExpert, "termination expert"},
                        Case{GameMode::expansionExpert, "expansion expert"},
                        Case{GameMode::goRoundExpert, "go round expert"}, Case{7, "classic"}}) {
    start(0);
    MapReader::getInstance()->selectedCategory = c.category;
    // Position 4 with map index 1 tells the two apart: the title must say 5, the position plus
    // one. Category 7 has no word of its own and falls back to classic.
    MapReader::getInstance()->selectedSubmap = 4;
    layer()->loadMap(1, false);
    EXPECT_EQ(layer()->mapTitleLabel->getString(), std::string(c.word) + " 5");
    EXPECT_EQ(layer()->mapTitleLabel->getFontSize(), 72);
    TearDown();
    SetUp();
  }
}

TEST_F(GameSceneTest, TheTutorialIsRaisedForTheListedMapsAndOnATerminationChange) {
  struct Case {
    int from;
    int to;
    bool skipOnce;
    bool raised;
  };
  for (const Case& c : {Case{1, 10, false, true},   // listed
                        Case{1, 11, false, false},  // not listed
                        Case{1, 10, true, false},   // after a continue: once skipped
                        Case{1, 5, false, true},    // to a termination map
                        Case{5, 6, true, true}}) {  // from one: skipOnce is not even looked at
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    start(c.from);
    step(kOpening);
    // Clears whatever the opening map left here, so that an index found later must come from this
    // load.
    layer()->tutTextIndex = -1;
    layer()->skipTutOnce = c.skipOnce;
    layer()->loadMap(c.to, false);
    EXPECT_EQ(layer()->tutTextIndex, c.raised ? c.to : -1);
    // The flag is used up only where it actually held a tutorial back, hence the check for that
    // case alone.
    if (!c.raised && c.skipOnce) {
      EXPECT_FALSE(layer()->skipTutOnce);
    }
    TearDown();
    SetUp();
  }
}

// --- host polls ----------------------------------------------------------------------------------

TEST_F(GameSceneTest, TheLaunchHeightComesFromTheHostsBanner) {
  struct Case {
    const char* missing;
    const char* banner;
    int expected;
  };
  // Truncated to whole points: 0.25 * 1706.67 = 426.67 becomes 426.
  const int quarter = static_cast<int>(0.25f * visible().height);
  // A host without the method gives the fixed height 128, while a host that answers 0 gives 0.
  // Only the 0 keeps the poll scheduled, since a banner may still appear.
  for (const Case& c : {Case{"getBannerRatio", "0", 128}, Case{"", "0.25", quarter}, Case{"", "0", 0}}) {
    // The settings go in before the scene starts, and after SetUp, which installs a new host each
    // time.
    setHost("missing", c.missing);
    setHost("banner", c.banner);
    start(0);
    step(0.7f);
    EXPECT_EQ(layer()->launchHeight, 0) << "before the first answer";
    step(0.1f);
    EXPECT_EQ(layer()->launchHeight, c.expected) << c.banner;
    EXPECT_EQ(layer()->isScheduled("updateBannerHeight"), c.expected == 0) << "asks again while 0";
    TearDown();
    SetUp();
  }
}

TEST_F(GameSceneTest, ABannerThatAppearsLaterIsTakenAtTheNextPoll) {
  start(0);
  step(0.8f);
  ASSERT_EQ(layer()->launchHeight, 0);
  setHost("banner", "0.1");
  // The first answer was 0, so the poll is still running; this step is long enough for it to ask
  // once more. The new height is 0.1 * 1706.67, cut to 170.
  step(0.75f);
  EXPECT_EQ(layer()->launchHeight, static_cast<int>(0.1f * visible().height));
}

TEST_F(GameSceneTest, ACloseRequestEndsTheProgramAtTheNextPoll) {
  start(0);
  step(0.4f);
  setHost("close", "1");
  EXPECT_FALSE(director().isEnded());
  // The request is set at 0.4 s, and the poll that sees it must come before 0.55 s. Setting the
  // flag alone does not end the program; the check between shows that.
  step(0.15f);
  EXPECT_TRUE(director().isEnded());
}

// --- pentagons -----------------------------------------------------------------------------------

/// The scene's frame as 1080 x 1920 pixels: 0x00RRGGBB, rows from the top.
std::vector<std::uint32_t> drawnFrame(engine::SdlRenderer& renderer) {
  director().drawFrame();
  SDL_Surface* surface = renderer.getSurface();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface->w * surface->h));
  for (int y = 0; y < surface->h; ++y) {
    // Copied row by row, because a surface row may be padded: its pitch can be larger than width *
    // 4 bytes.
    std::memcpy(&pixels[static_cast<std::size_t>(y * surface->w)],
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                static_cast<std::size_t>(surface->w) * 4);
  }
  return pixels;
}

/// The largest difference of one channel between two pixels.
int channelDifference(std::uint32_t a, std::uint32_t b) {
  // Compares the three low bytes and ignores the top one. The casts to int come before the
  // subtraction, which would wrap around on unsigned values. For 0x102030 and 0x112530 the
  // channels differ by 1, 5 and 0, so the result is 5.
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    most =
        std::max(most, std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)));
  }
  return most;
}

// The pentagons are drawn as flat silhouettes over the background colour;
// the picture must look as the 22 translucent sprites do: equal inside, off
// by a few levels at most along their one-pixel edges.
TEST_F(GameSceneTest, FlatPentagonsLookLikeTheirTranslucentSprites) {
  std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createOffscreen(1080, 1920);
  ASSERT_NE(renderer, nullptr);
  director().setRenderer(renderer.get());
  start(0);
  step(2.5f);  // the pentagons have drifted and turned; the map is built
  auto* pentagons = dynamic_cast<engine::SilhouetteNode*>(layer()->pentagonsNode);
  ASSERT_NE(pentagons, nullptr);
  ASSERT_TRUE(pentagons->isFlat());
  const std::vector<std::uint32_t> flat = drawnFrame(*renderer);
  // No time passes between the three drawings, so the pentagons stand in the same places and only
  // the way of drawing them changes.
  pentagons->setFlat(false);
  const std::vector<std::uint32_t> sprites = drawnFrame(*renderer);
  pentagons->setVisible(false);
  const std::vector<std::uint32_t> none = drawnFrame(*renderer);
  // The director holds a plain pointer, so it has to let go before the unique_ptr destroys the
  // renderer at the end of the test.
  director().setRenderer(nullptr);

  std::size_t shaded = 0;     // pixels the pentagons change
  std::size_t different = 0;  // pixels where flat and sprites differ by more than rounding
  int largest = 0;
  for (std::size_t i = 0; i < flat.size(); ++i) {
    if (channelDifference(sprites[i], none[i]) > 2) ++shaded;
    const int difference = channelDifference(flat[i], sprites[i]);
    largest = std::max(largest, difference);
    if (difference > 2) ++different;
  }
  // Of the 1080 * 1920 = 2073600 pixels more than 207360 must be shaded and fewer than 10368 may
  // differ. The first bound keeps the test from passing on an empty picture.
  EXPECT_GT(shaded, flat.size() / 10);      // the pentagons are there to be seen
  EXPECT_LT(different, flat.size() / 200);  // edges only: under half a percent of the screen
  EXPECT_LE(largest, 24);                   // two edges of 10 of 255 over each other, at most
}

TEST_F(GameSceneTest, APentagonStartsWhereRandDrawsItInTheOrderXYVxVy) {
  start(0);
  engine::Random::seed(1234);
  // Repeats the draws the layer should make, in the same order; the seed is then set again so that
  // the layer gets the same numbers. The ranges are 1 to 958 for x and 1 to 1704 for y, which
  // keeps the start off the screen's edges.
  const int x = std::rand() % (960 - 2) + 1;
  const int y = std::rand() % (static_cast<int>(visible().height) - 2) + 1;
  const int vx = std::rand() % 100;
  const int vy = std::rand() % 100;
  engine::Random::seed(1234);
  engine::Node* pentagon = layer()->pentagonsNode->getChildren()[3];
  pentagon->stopAllActions();
  // The first child's position stores the pentagon's velocity times 100. Zero marks a pentagon
  // that has not started, so update5Eck draws a new start.
  pentagon->getChildren().front()->setPosition(0.0f, 0.0f);
  layer()->update5Eck(pentagon);
  EXPECT_EQ(pentagon->getPosition(), (engine::Vec2{static_cast<float>(x), static_cast<float>(y)}));
  EXPECT_EQ(pentagon->getChildren().front()->getPosition(),
            (engine::Vec2{static_cast<float>(vx), static_cast<float>(vy)}));
  EXPECT_FLOAT_EQ(pentagon->getScale(), 0.046875f);  // 22 pentagons: beyond the table
}

TEST_F(GameSceneTest, PentagonsTakeTheScaleOfTheirCountAtTheirStart) {
  start(0);
  const std::vector<engine::Node*>& pentagons = layer()->pentagonsNode->getChildren();
  // The scales do not simply fall with the index: number 6 has 0.046875 and number 7 is back at
  // 0.5. The table therefore also fixes the order in which the pentagons are created.
  const float expected[] = {1.0f,    0.78125f,  0.5f,      0.25f,     0.125f,    0.0625f,  0.046875f, 0.5f,
                            0.25f,   0.25f,     0.125f,    0.125f,    0.125f,    0.0625f,  0.0625f,   0.0625f,
                            0.0625f, 0.046875f, 0.046875f, 0.046875f, 0.046875f, 0.046875f};
  // Has to stop the test on a mismatch, because the loop indexes both lists with one counter.
  ASSERT_EQ(pentagons.size(), std::size(expected));
  for (std::size_t i = 0; i < pentagons.size(); ++i) {
    EXPECT_FLOAT_EQ(pentagons[i]->getScale(), expected[i]) << i;
    EXPECT_EQ(pentagons[i]->getOpacity(), 10);
  }
}

TEST_F(GameSceneTest, APentagonThatLeftTheScreenBouncesBackIn) {
  start(0);
  const float width = visible().width;
  const float height = visible().height;
  struct Case {
    engine::Vec2 at;
    engine::Vec2 velocityAfter;  // from (0.5, 0.3)
    engine::Vec2 placedAt;
  };
  // A pentagon outside is put back one point inside the edge it crossed, and standing exactly on
  // an edge counts as outside, as the top and bottom rows show. One crossed edge turns the sign of
  // that axis; in the corner both signs stay as they were.
  for (const Case& c : {Case{{-2.0f, 500.0f}, {-0.5f, 0.3f}, {1.0f, 500.0f}},                 // left edge
                        Case{{width + 3.0f, 500.0f}, {-0.5f, 0.3f}, {width - 1.0f, 500.0f}},  // right edge
                        Case{{400.0f, height}, {0.5f, -0.3f}, {400.0f, height - 1.0f}},       // top edge
                        Case{{400.0f, 0.0f}, {0.5f, -0.3f}, {400.0f, 1.0f}},                  // bottom edge
                        Case{{-1.0f, -1.0f}, {0.5f, 0.3f}, {1.0f, 1.0f}}}) {                  // a corner
    engine::Node* pentagon = layer()->pentagonsNode->getChildren()[0];
    // The same pentagon serves all the rows, so its actions, position and velocity are set anew
    // each time. Actions left over would also spoil the count at the end.
    pentagon->stopAllActions();
    pentagon->setPosition(c.at);
    // Velocity (0.5, 0.3) in its stored form, times 100; it is divided by 100 again below.
    pentagon->getChildren().front()->setPosition(50.0f, 30.0f);
    layer()->update5Eck(pentagon);
    const engine::Vec2 velocity = pentagon->getChildren().front()->getPosition() / 100.0f;
    EXPECT_NEAR(velocity.x, c.velocityAfter.x, 1e-5f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(velocity.y, c.velocityAfter.y, 1e-5f) << c.at.x << "," << c.at.y;
    EXPECT_EQ(pentagon->getPosition(), c.placedAt);
    EXPECT_EQ(pentagon->getNumberOfRunningActions(), 2u);  // the turn and the drift
  }
}

}  // namespace
