/*
 * Drives the director frame by frame and checks what it does with resolution, scenes, time and
 * drawing. A frame runs timers, then actions, then any pending scene change; logging nodes record
 * their stage steps in a shared string list, so order can be compared as a whole. The director is
 * one shared object: the resolution tests reset it themselves, while the others get it, with a
 * running scene, from the fixture. Durations are counted in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "tests/unit/engine/runtime/StageFixture.h"

namespace engine {
namespace {

using test::LoggingNode;
using test::StageFixture;

TEST(DirectorResolutionTest, TheDesignWidthFillsTheScreenWidth) {
  struct Case {
    Size frame;  // pixels
    Size visible;
    float pixelsPerPoint;
  };
  const Case cases[] = {
      {{1080, 1920}, {960, 1706.6667f}, 1.125f}, {{720, 1280}, {960, 1706.6667f}, 0.75f},
      {{1080, 2400}, {960, 2133.3333f}, 1.125f}, {{960, 1280}, {960, 1280}, 1.0f},
      {{1920, 1080}, {960, 540}, 2.0f},
  };
  Director& director = Director::getInstance();
  director.reset();
  EXPECT_EQ(director.getVisibleSize(), (Size{960, 1706})) << "no frame yet: the design size";
  for (const Case& c : cases) {
    director.setFrameSize(c.frame);
    // The visible size is worked out in this call, so it has to follow each new frame size. With
    // no aspect range set, 1080 x 2400 gives 960 * 2400 / 1080 = 2133.33 points at 1080 / 960 =
    // 1.125 pixels each, and a landscape frame simply gets a low visible area.
    director.setDesignResolutionSize(960, 1706);
    EXPECT_NEAR(director.getVisibleSize().width, c.visible.width, 1e-3f);
    EXPECT_NEAR(director.getVisibleSize().height, c.visible.height, 1e-3f);
    EXPECT_FLOAT_EQ(director.getPixelsPerPoint(), c.pixelsPerPoint);
    EXPECT_EQ(director.getVisibleOrigin(), (Vec2{0, 0}));
  }
  director.reset();
}

TEST(DirectorResolutionTest, TheVisibleSizeIsFixedWhenTheDesignResolutionIsSetAndResizesOnlyMoveTheViewport) {
  Director& director = Director::getInstance();
  director.reset();
  director.setVisibleAspectRange(AspectRange{4.0f / 3.0f, 21.0f / 9.0f});
  director.setFrameSize({972, 1728});
  director.setDesignResolutionSize(960, 1706);
  const Size launched = director.getVisibleSize();
  EXPECT_NEAR(launched.height, 1706.6667f, 1e-3f);

  struct Case {
    Size frame;
    int x, y, width, height;
  };
  // The launch area of 960 x 1706.67 is fitted into each frame. For 600 x 1700 the scale is 600 /
  // 960 = 0.625, the height 1066.67 rounds to 1067, and half of the 633 spare rows is 316. For
  // 2560 x 1440 the height decides: the scale is 0.84375, the width 810 and the left bar 875.
  const Case cases[] = {
      {{600, 1700}, 0, 316, 600, 1067},   // narrower: bars above and below
      {{2560, 1440}, 875, 0, 810, 1440},  // full screen on a landscape display: bars beside
      {{972, 1728}, 0, 0, 972, 1728},     // back to the launch size: no bars
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
    director.setFrameSize(c.frame);
    EXPECT_EQ(director.getVisibleSize(), launched) << "no scene is laid out again";
    const Viewport v = director.getViewport();
    EXPECT_EQ(v.getX(), c.x);
    EXPECT_EQ(v.getY(), c.y);
    EXPECT_EQ(v.getWidth(), c.width);
    EXPECT_EQ(v.getHeight(), c.height);
    EXPECT_FLOAT_EQ(director.getPixelsPerPoint(), v.getScale());
  }

  // A landscape frame at launch gets the widest portrait shape, 3:4.
  director.setFrameSize({1920, 1080});
  // Setting the design resolution again is what lets the visible size change; the new frame size
  // alone would only move the viewport.
  director.setDesignResolutionSize(960, 1706);
  EXPECT_EQ(director.getVisibleSize(), (Size{960, 1280}));
  director.reset();
  EXPECT_EQ(director.getVisibleAspectRange(), AspectRange{}) << "reset returns to any aspect";
}

class DirectorTest : public StageFixture {
protected:
  /// A scene whose stage steps go to `log` under `name`.
  Scene* loggedScene(const std::string& name) {
    Scene* s = Scene::create();
    s->setName(name);
    // The logging node is a child, so its entries also show that entering and leaving a scene
    // reaches its children.
    s->addChild(LoggingNode::create(log, name));
    return s;
  }

  std::vector<std::string> log;
};

TEST_F(DirectorTest, RunWithSceneEntersTheFirstScene) {
  EXPECT_EQ(director().getRunningScene(), scene);
  EXPECT_TRUE(scene->isRunning());
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectInTheFramesSceneChangeStep) {
  Scene* next = loggedScene("next");
  bool destroyedOld = false;
  struct Watch : Node {
    bool* flag = nullptr;
    ~Watch() override { *flag = true; }
  };
  auto* watch = new Watch();
  watch->flag = &destroyedOld;
  scene->addChild(watch);
  // Drops the reference that came with `new`. The node now lives only through the scene, so its
  // destructor reports the end of the scene itself.
  watch->release();

  director().replaceScene(next);
  EXPECT_EQ(director().getRunningScene(), scene) << "not before the frame";
  runFrames(1);
  EXPECT_EQ(director().getRunningScene(), next);
  EXPECT_TRUE(next->isRunning());
  EXPECT_EQ(log, (std::vector<std::string>{"enter next"}));
  EXPECT_TRUE(destroyedOld) << "the old scene is released";
}

TEST_F(DirectorTest, ASceneReplacedFromATimerChangesInTheSameFrame) {
  Scene* next = loggedScene("next");
  // The timer's lambda holds a plain pointer, so the test keeps a reference of its own until the
  // checks are done.
  next->retain();
  scene->scheduleOnce([next](float) { Director::getInstance().replaceScene(next); }, 0.0f, "go");
  runFrames(1);
  EXPECT_EQ(director().getRunningScene(), next);
  next->release();
}

TEST_F(DirectorTest, AFrameRunsTimersThenActionsThenTheSceneChange) {
  Node* node = Node::create();
  scene->addChild(node);
  node->schedule([this](float) { log.push_back("timer"); }, 0.0f, "t");
  node->runAction(CallFunc::create([this] { log.push_back("action"); }));
  Scene* next = Scene::create();
  next->addChild(LoggingNode::create(log, "next"));
  // Scheduled after the action was started, yet it runs before it, because all timers come before
  // actions. The action still runs after the replace request: the old scene finishes its frame and
  // is changed only at the end.
  node->scheduleOnce(
      [this, next](float) {
        log.push_back("replace");
        Director::getInstance().replaceScene(next);
      },
      0.0f, "once");
  runFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"timer", "replace", "action", "enter next"}));
}

TEST_F(DirectorTest, AFadeSwapsTheScenesAtHalfTimeAndIgnoresInputMeanwhile) {
  Scene* old = loggedScene("old");
  director().replaceScene(old);
  runFrames(1);
  // Drops the "enter old" entry, so that the log holds only what the fade causes.
  log.clear();

  int touches = 0;
  int keys = 0;
  auto* touchListener = EventListenerTouchOneByOne::create();
  // The comma operator counts the touch and then returns true, which claims it.
  touchListener->onTouchBegan = [&touches](const Touch&) { return ++touches, true; };
  director().getEventDispatcher().addEventListenerWithFixedPriority(touchListener, -1);
  auto* keyListener = EventListenerKeyboard::create();
  keyListener->onKeyReleased = [&keys](KeyCode) { ++keys; };
  director().getEventDispatcher().addEventListenerWithFixedPriority(keyListener, 1);

  Scene* next = loggedScene("new");
  director().replaceScene(next, 0.5f, Color3B{10, 20, 30});
  std::vector<std::uint8_t> opacities;
  int swapFrame = -1;
  // The fade of 0.5 s takes 30 frames. The swap falls at frame 15, and frame 30 is already outside
  // the transition, so overlays are collected from 29 frames.
  for (int frame = 1; frame <= 30; ++frame) {
    runFrames(1);
    if (swapFrame < 0 && director().getRunningScene() == next) swapFrame = frame;
    ASSERT_EQ(director().isInTransition(), frame < 30) << frame;
    if (frame < 30) {
      const std::optional<Color4B> overlay = director().getTransitionOverlay();
      ASSERT_TRUE(overlay.has_value());
      EXPECT_EQ(overlay->rgb(), (Color3B{10, 20, 30}));
      opacities.push_back(overlay->a);
      // Input is sent in every frame of the fade, before and after the swap; the counters below
      // must still be 0.
      director().getEventDispatcher().dispatchTouchBegan({1, 1});
      director().getEventDispatcher().dispatchTouchEnded({1, 1});
      director().getEventDispatcher().dispatchKeyReleased(KeyCode::Back);
    }
  }
  EXPECT_EQ(swapFrame, 15) << "0.25 s of 1/60 s frames";
  EXPECT_EQ(log, (std::vector<std::string>{"exit old", "enter new"}));
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(keys, 0);
  EXPECT_FALSE(director().getTransitionOverlay().has_value());
  // Fading out then in: opacity rises to full at the swap, then falls.
  EXPECT_TRUE(std::is_sorted(opacities.begin(), opacities.begin() + 15));
  // Index 14 is frame 15, the frame of the swap. It belongs to both sorted ranges, so the opacity
  // peaks exactly where the scenes change.
  EXPECT_EQ(opacities[14], 255);
  EXPECT_TRUE(std::is_sorted(opacities.begin() + 14, opacities.end(), std::greater<>()));
  // The last value is from frame 29, one frame before the end; a linear fade over 15 frames leaves
  // 255 / 15 = 17.
  EXPECT_LT(opacities.back(), 20);

  director().getEventDispatcher().dispatchTouchBegan({1, 1});
  director().getEventDispatcher().dispatchKeyReleased(KeyCode::Back);
  EXPECT_EQ(touches, 1) << "input again after the fade";
  EXPECT_EQ(keys, 1);
}

TEST_F(DirectorTest, AReplaceRequestedDuringAFadeWaitsForItsEnd) {
  Scene* middle = loggedScene("middle");
  director().replaceScene(middle, 0.5f, Color3B::black());
  runFrames(5);
  Scene* last = loggedScene("last");
  director().replaceScene(last);
  // With the 5 frames above this makes 30, the full fade. The waiting request is kept and acted on
  // only in the next frame, so `middle` is entered and left in the normal way.
  runFrames(25);
  EXPECT_EQ(director().getRunningScene(), middle);
  runFrames(1);
  EXPECT_EQ(director().getRunningScene(), last);
  EXPECT_EQ(log, (std::vector<std::string>{"enter middle", "exit middle", "enter last"}));
}

TEST_F(DirectorTest, EndTakesTheSceneOffTheStageAndStopsTheLoop) {
  Scene* s = loggedScene("s");
  director().replaceScene(s);
  runFrames(1);
  int ticks = 0;
  s->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
  runFrames(2);
  director().end();
  EXPECT_TRUE(director().isEnded());
  runFrames(3);
  // Only the two frames before end() ticked. The three frames asked for afterwards neither run
  // timers nor count, so the total stays at 1 + 2 = 3.
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(director().getRunningScene(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"enter s", "exit s"}));
  EXPECT_EQ(director().getTotalFrames(), 3u);
}

TEST_F(DirectorTest, EndCalledInsideAFrameFinishesThatFrameWithoutDrawing) {
  test::CountingRenderer renderer;
  director().setRenderer(&renderer);
  scene->scheduleOnce([](float) { Director::getInstance().end(); }, 0.0f, "quit");
  runFrames(2);
  EXPECT_EQ(director().getRunningScene(), nullptr);
  // Neither frame draws: in the first the loop ends during the timers, before drawing, and the
  // second does not run at all.
  EXPECT_EQ(renderer.frames, 0);
}

TEST_F(DirectorTest, AStoppedLoopRunsNoFrames) {
  int ticks = 0;
  scene->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
  director().stopAnimation();
  EXPECT_FALSE(director().isAnimating());
  runFrames(5);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(director().getTotalFrames(), 0u);
  director().startAnimation();
  runFrames(5);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(director().getTotalFrames(), 5u);
  // Time stands still while the loop is stopped, so only the five frames after the restart add up.
  EXPECT_NEAR(director().getTotalTime(), 5.0 / 60.0, 1e-6);
}

TEST_F(DirectorTest, TheAutoreleasePoolIsDrainedEveryFrame) {
  bool destroyed = false;
  struct Watch : Ref {
    bool* flag = nullptr;
    ~Watch() override { *flag = true; }
  };
  auto* loose = new Watch();
  loose->flag = &destroyed;
  // Hands the only reference to the pool, so the drain at the end of the frame destroys the
  // object.
  loose->autorelease();
  EXPECT_TRUE(AutoreleasePool::instance().contains(loose));
  runFrames(1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(DirectorTest, FramesAreDrawnThroughTheRendererUnlessDrawingIsOff) {
  test::CountingRenderer renderer;
  director().setClearColor(Color4F{Color3B{63, 65, 68}});
  runFrames(1);
  // The renderer exists but has not been handed to the director yet, so the frame runs without it.
  EXPECT_EQ(renderer.frames, 0) << "no renderer: nothing drawn";
  director().setRenderer(&renderer);
  runFrames(2);
  EXPECT_EQ(renderer.frames, 2);
  EXPECT_EQ(renderer.finishedFrames, 2);
  EXPECT_EQ(renderer.lastClearColor, (Color3B{63, 65, 68}));
  director().setDrawingEnabled(false);
  runFrames(3);
  EXPECT_EQ(renderer.frames, 2);
  // Calling this directly draws even while drawing is switched off; the switch holds back only the
  // frames of the loop.
  director().drawFrame();
  EXPECT_EQ(renderer.frames, 3) << "a frame drawn on demand (screenshots)";
}

TEST_F(DirectorTest, AFadeDrawsItsOverlayOverTheScene) {
  test::CountingRenderer renderer;
  director().setRenderer(&renderer);
  director().replaceScene(Scene::create(), 0.5f, Color3B{200, 0, 0});
  // Fifteen frames are half of the 30 frame fade, where the overlay is fully opaque. One overlay a
  // frame makes 15 draw calls.
  runFrames(15);
  EXPECT_EQ(renderer.drawCalls, 15u) << "an empty scene draws only the overlay";
  EXPECT_EQ(renderer.lastColor, (Color4B{200, 0, 0, 255}));
}

TEST_F(DirectorTest, SettingsKeepWhatIsSetAndResetRestoresThem) {
  director().setAnimationInterval(1.0f / 30.0f);
  director().setDisplayStats(true);
  director().setClearColor({0.25f, 0.5f, 0.75f, 1.0f});
  EXPECT_FLOAT_EQ(director().getAnimationInterval(), 1.0f / 30.0f);
  EXPECT_TRUE(director().isDisplayStats());
  EXPECT_EQ(director().getClearColor(), (Color4F{0.25f, 0.5f, 0.75f, 1.0f}));
  // Reset also takes away the scene the fixture had started, besides returning the settings to
  // their defaults.
  director().reset();
  EXPECT_FLOAT_EQ(director().getAnimationInterval(), 1.0f / 60.0f);
  EXPECT_FALSE(director().isDisplayStats());
  EXPECT_EQ(director().getRunningScene(), nullptr);
}

}  // namespace
}  // namespace engine
