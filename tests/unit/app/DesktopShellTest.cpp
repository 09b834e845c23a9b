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

  void send(Kind kind, engine::Vec2 location = {}) { handler(engine::WindowEvent{kind, location}); }

  CountingApplication application;
  int fullscreenToggles = 0;
  engine::Size drawable{1080, 1920};
  WindowEventHandler handler{{[this] { ++fullscreenToggles; }, [this] { return drawable; }}, application};
};

TEST_F(DesktopShellTest, FocusSendsTheApplicationToTheBackgroundAndBackOnceEach) {
  send(Kind::FocusLost);
  send(Kind::FocusLost);  // minimised after losing the focus
  EXPECT_EQ(application.backgrounds, 1);
  EXPECT_TRUE(handler.isInBackground());
  send(Kind::FocusGained);
  send(Kind::FocusGained);
  EXPECT_EQ(application.foregrounds, 1);
  EXPECT_FALSE(handler.isInBackground());
  send(Kind::FocusGained);
  EXPECT_EQ(application.foregrounds, 1) << "a focus gained without a loss brings nothing back";
}

TEST_F(DesktopShellTest, TouchesAndTheBackKeyReachTheListenersInDesignPoints) {
  std::vector<std::string> seen;
  auto* touches = engine::EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [&](const engine::Touch& t) {
    seen.push_back("began " + std::to_string(static_cast<int>(t.getLocation().y)));
    return true;
  };
  touches->onTouchMoved = [&](const engine::Touch&) { seen.emplace_back("moved"); };
  touches->onTouchEnded = [&](const engine::Touch&) { seen.emplace_back("ended"); };
  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyPressed = [&](engine::KeyCode key) {
    seen.push_back(key == engine::KeyCode::Back ? "back down" : "?");
  };
  keys->onKeyReleased = [&](engine::KeyCode key) {
    seen.push_back(key == engine::KeyCode::Back ? "back up" : "?");
  };
  engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
  events.addEventListenerWithFixedPriority(touches, 1);
  events.addEventListenerWithFixedPriority(keys, 1);
  send(Kind::TouchBegan, {10, 700});
  send(Kind::TouchMoved, {12, 710});
  send(Kind::TouchEnded, {12, 710});
  send(Kind::BackPressed);
  send(Kind::BackReleased);
  EXPECT_EQ(seen, (std::vector<std::string>{"began 700", "moved", "ended", "back down", "back up"}));
}

TEST_F(DesktopShellTest, AResizeKeepsTheDesignWidthF11TogglesFullScreenAndCloseEndsTheProgram) {
  drawable = {720, 1600};
  send(Kind::Resized);
  EXPECT_EQ(engine::Director::getInstance().getFrameSize(), (engine::Size{720, 1600}));
  EXPECT_FLOAT_EQ(engine::Director::getInstance().getVisibleSize().width, 960.0f) << "the design width stays";
  send(Kind::ToggleFullscreen);
  EXPECT_EQ(fullscreenToggles, 1);
  EXPECT_FALSE(engine::Director::getInstance().isEnded());
  send(Kind::Close);
  EXPECT_TRUE(engine::Director::getInstance().isEnded());
}

}  // namespace
}  // namespace app
