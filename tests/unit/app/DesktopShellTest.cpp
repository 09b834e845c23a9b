/*
 * Feeds window events to a WindowEventHandler and checks what reaches the application, the
 * director and the event listeners. Focus events become background and foreground calls, pointer
 * and wheel positions are mapped from window pixels to design points, and a resize rescales the
 * picture. The handler works on the shared Director, so the fixture resets it before and after
 * each test and gives it an empty scene to run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/DesktopShell.h"
#include "engine/runtime/DesktopWindow.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace app {
namespace {

using Kind = engine::WindowEvent::Kind;

// Stands in for the real application and only counts the background and foreground calls, so
// repeated events show up as a count above 1.
class CountingApplication final : public engine::Application {
public:
  void initGLContextAttrs() override {}
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { ++backgrounds; }
  void applicationWillEnterForeground() override { ++foregrounds; }
  int backgrounds = 0;
  int foregrounds = 0;
};

class DesktopShellTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Director::getInstance().reset();
    engine::Director::getInstance().runWithScene(engine::Scene::create());
  }
  void TearDown() override { engine::Director::getInstance().reset(); }

  // Passes one event straight to the handler, as the window's event loop would. Keys and the wheel
  // have their own helpers because their values sit in later fields of WindowEvent.
  void send(Kind kind, engine::Vec2 location = {}) { handler(engine::WindowEvent{kind, location}); }
  void sendKey(Kind kind, engine::KeyCode key) { handler(engine::WindowEvent{kind, {}, key}); }
  void sendWheel(engine::Vec2 location, float notches) {
    handler(engine::WindowEvent{Kind::Scrolled, location, engine::KeyCode::Unknown, notches});
  }

  CountingApplication application;
  int fullscreenToggles = 0;
  // Read through the callback at the moment the handler asks, so a test changes the window size by
  // assigning to it before sending Resized.
  engine::Size drawable{1080, 1920};
  // Declared last because it uses the members above: they are constructed before it and destroyed
  // after it.
  WindowEventHandler handler{{[this] { ++fullscreenToggles; }, [this] { return drawable; }}, application};
};

TEST_F(DesktopShellTest, FocusSendsTheApplicationToTheBackgroundAndBackOnceEach) {
  send(Kind::FocusLost);
  send(Kind::FocusLost);  // minimised after losing the focus
  EXPECT_EQ(application.backgrounds, 1);
  EXPECT_TRUE(handler.isInBackground());
  // The first gain ends the background state; the second finds the application already in front
  // and must not count again.
  send(Kind::FocusGained);
  send(Kind::FocusGained);
  EXPECT_EQ(application.foregrounds, 1);
  EXPECT_FALSE(handler.isInBackground());
  send(Kind::FocusGained);
  EXPECT_EQ(application.foregrounds, 1) << "a focus gained without a loss brings nothing back";
}

TEST_F(DesktopShellTest, TouchesAndTheWheelMapThroughTheViewportAndKeysReachTheListeners) {
  // A landscape window at launch: the 3:4 picture, 810 x 1080 pixels from x = 555.
  engine::Director& director = engine::Director::getInstance();
  // Set before the design resolution, so that the visible size computed for this wide frame is
  // already held to the portrait range.
  director.setVisibleAspectRange(kPortraitAspects);
  director.setFrameSize({1920, 1080});
  director.setDesignResolutionSize(960, 1706);
  ASSERT_EQ(director.getVisibleSize(), (engine::Size{960, 1280}));

  std::vector<std::string> seen;
  const auto at = [](const engine::Touch& t) {
    return std::to_string(static_cast<int>(t.getLocation().x)) + "," +
           std::to_string(static_cast<int>(t.getLocation().y));
  };
  // The listeners append to one shared list, so the final comparison also proves the order of
  // events across touch, keyboard and wheel.
  auto* touches = engine::EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [&](const engine::Touch& t) {
    seen.push_back("began " + at(t));
    // Returning true claims the touch; without it the listener would receive neither its moves nor
    // its end.
    return true;
  };
  touches->onTouchMoved = [&](const engine::Touch& t) { seen.push_back("moved " + at(t)); };
  touches->onTouchEnded = [&](const engine::Touch& t) { seen.push_back("ended " + at(t)); };
  const auto name = [](engine::KeyCode key) {
    return key == engine::KeyCode::Back ? "back" : key == engine::KeyCode::Space ? "space" : "?";
  };
  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyPressed = [&](engine::KeyCode key) { seen.push_back(std::string(name(key)) + " down"); };
  keys->onKeyReleased = [&](engine::KeyCode key) { seen.push_back(std::string(name(key)) + " up"); };
  auto* wheel = engine::EventListenerMouse::create();
  wheel->onScroll = [&](engine::Vec2 location, float notches) {
    seen.push_back("wheel " + std::to_string(static_cast<int>(location.x)) + "," +
                   std::to_string(static_cast<int>(location.y)) + " " +
                   std::to_string(static_cast<int>(notches)));
    return true;
  };
  engine::EventDispatcher& events = director.getEventDispatcher();
  events.addEventListenerWithFixedPriority(touches, 1);
  events.addEventListenerWithFixedPriority(keys, 1);
  events.addEventListenerWithFixedPriority(wheel, 1);
  send(Kind::TouchBegan, {100, 540});  // on the left bar: goes nowhere, nor do its moves and end
  send(Kind::TouchMoved, {960, 540});
  send(Kind::TouchEnded, {960, 540});
  // The scale is 810 / 960 = 0.84375 pixels per point. Pixel (960, 540) gives x = (960 - 555) /
  // 0.84375 = 480 and y = (1080 - 540) / 0.84375 = 640, as y counts upwards in the design area.
  send(Kind::TouchBegan, {960, 540});   // the centre of the picture
  // (1500 - 555) / 0.84375 = 1120, beyond the 960 points of the picture. A touch that began inside
  // keeps reporting such positions.
  send(Kind::TouchMoved, {1500, 540});  // a drag may leave the picture
  send(Kind::TouchEnded, {1500, 540});
  sendKey(Kind::KeyPressed, engine::KeyCode::Back);
  sendKey(Kind::KeyReleased, engine::KeyCode::Back);
  sendKey(Kind::KeyPressed, engine::KeyCode::Space);
  // The picture ends at x = 555 + 810 = 1365, so 1800 lies outside it. The wheel has no begin
  // event, so each scroll is judged by its own position.
  sendWheel({1800, 540}, -2);  // over the right bar: nowhere
  sendWheel({960, 540}, -2);
  EXPECT_EQ(seen, (std::vector<std::string>{"began 480,640", "moved 1120,640", "ended 1120,640", "back down",
                                            "back up", "space down", "wheel 480,640 -2"}));
}

TEST_F(DesktopShellTest, AResizeOnlyScalesThePictureF11TogglesFullScreenAndCloseEndsTheProgram) {
  engine::Director& director = engine::Director::getInstance();
  director.setVisibleAspectRange(kPortraitAspects);
  director.setFrameSize({1080, 1920});
  director.setDesignResolutionSize(960, 1706);
  // Kept from launch time, because the resize below must leave the visible area in points
  // unchanged.
  const engine::Size launched = director.getVisibleSize();
  // The Resized event carries no size; the handler has to ask for the drawable size.
  drawable = {720, 1600};
  send(Kind::Resized);
  EXPECT_EQ(director.getFrameSize(), (engine::Size{720, 1600})) << "the drawable size of now";
  EXPECT_EQ(director.getVisibleSize(), launched) << "the picture is only scaled";
  // The picture fills the width at 720 / 960 = 0.75 pixels per point. It is then about 1280 pixels
  // high, which leaves (1600 - 1280) / 2 = 160 below and above it.
  EXPECT_EQ(director.getViewport().getWidth(), 720);
  EXPECT_EQ(director.getViewport().getY(), 160);
  send(Kind::ToggleFullscreen);
  EXPECT_EQ(fullscreenToggles, 1);
  // Checked before Close is sent, so the end seen afterwards can only come from Close.
  EXPECT_FALSE(director.isEnded());
  send(Kind::Close);
  EXPECT_TRUE(director.isEnded());
}

}  // namespace
}  // namespace app
