/*
 * Covers the desktop window: the arithmetic for mouse positions and the default size, then display
 * detection, video lifetime and the icon. The arithmetic tests call static functions and open no
 * window. Display detection depends on environment variables, so a scope guard sets them and puts
 * the earlier values back.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/DesktopWindow.h"

namespace engine {
namespace {

TEST(DesktopWindowTest, MousePositionsBecomeDrawablePixels) {
  struct Case {
    Vec2 window;
    Size windowSize;
    Size drawableSize;
    Vec2 pixel;
  };
  // A position is scaled by drawable size over window size on each axis, so 270 of 540 points on a
  // 1080 pixel drawable gives 540.
  const Case cases[] = {
      {{0, 0}, {540, 960}, {540, 960}, {0, 0}},              // top-left corner, one pixel a point
      {{270, 480}, {540, 960}, {540, 960}, {270, 480}},      // centre
      {{270, 480}, {540, 960}, {1080, 1920}, {540, 960}},    // a high-DPI screen: two pixels a point
      {{540, 960}, {540, 960}, {1080, 1920}, {1080, 1920}},  // bottom-right corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "," << c.window.y);
    EXPECT_EQ(DesktopWindow::windowToPixels(c.window, c.windowSize, c.drawableSize), c.pixel);
  }
  EXPECT_EQ(DesktopWindow::windowToPixels({5, 5}, {0, 0}, {10, 10}), (Vec2{0, 0}))
      << "a window of no size maps nowhere";
}

TEST(DesktopWindowTest, DefaultWindowIsPortraitNineBySixteenAtNinetyPercentOfTheUsableHeight) {
  struct Case {
    Size usable;
    Size window;
  };
  // Results are rounded down. 90 % of 1050 is 945, and 945 * 9 / 16 = 531.56 gives 531. On the
  // narrow screen 1728 rows would need a width of 972, so the width of 500 decides and 500 * 16 /
  // 9 = 888.9 gives 888.
  const Case cases[] = {
      {{1920, 1050}, {531, 945}},   // a landscape desktop: the height decides
      {{1080, 1920}, {972, 1728}},  // a portrait screen
      {{500, 1920}, {500, 888}},    // too narrow for 90 %: the width decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.usable.width << "x" << c.usable.height);
    EXPECT_EQ(DesktopWindow::fittedSize(c.usable), c.window);
  }
}

/// Sets (or with nullopt unsets) an environment variable for one scope.
class ScopedEnv {
public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied, because the pointer from getenv may become invalid once the
    // variable is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, at the wrong moment.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DesktopWindowTest, ADisplayIsOneThatShowsWindowsOrADriverAskedForByName) {
  struct Case {
    const char* name;
    std::optional<std::string> videoDriver;  // SDL_VIDEODRIVER
    bool shows;
  };
  const Case cases[] = {
      {"nothing names a display", std::nullopt, false},
      {"the dummy driver asked for", "dummy", true},
      {"the offscreen driver asked for", "offscreen", true},
      {"a driver that does not exist", "no-such-driver", false},
  };
  // Both variables are cleared so that the first case gives the same answer on a machine with a
  // desktop session.
  const ScopedEnv noX11("DISPLAY", std::nullopt);
  const ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedEnv driver("SDL_VIDEODRIVER", c.videoDriver);
    EXPECT_EQ(DesktopWindow::hasDisplay(), c.shows);
  }
}

TEST(DesktopWindowTest, TheDisplayCheckHandsItsVideoToTheWindowAndClosingItEndsTheVideo) {
  const ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  ASSERT_TRUE(DesktopWindow::hasDisplay());
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a display that shows keeps the video up for the window";
  ASSERT_TRUE(DesktopWindow::hasDisplay()) << "checking again starts over and finds it again";
  {
    const std::unique_ptr<DesktopWindow> window = DesktopWindow::open("display test", Size{90, 160});
    ASSERT_NE(window, nullptr);
  }
  // SDL counts video initialisations. Had the second check added a reference without dropping the
  // first, video would still be up here after the window closed.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window's end leaves no video reference behind";
  {
    const std::unique_ptr<DesktopWindow> window = DesktopWindow::open("no check first", Size{90, 160});
    ASSERT_NE(window, nullptr) << "a window opens without the check too";
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(DesktopWindowTest, TheIconIsTheGamesImageAndAMissingOneIsReported) {
  const std::unique_ptr<DesktopWindow> window = DesktopWindow::open("icon test", Size{90, 160});
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->setIcon(std::string(YULOX_ASSETS_DIR) + "/icon.png"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(window->setIcon(std::string(YULOX_ASSETS_DIR) + "/no-such-icon.png"));
  const std::string message = testing::internal::GetCapturedStderr();
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves the path and reason open.
  EXPECT_EQ(message.rfind("window: cannot read the icon '", 0), 0u) << message;
}

}  // namespace
}  // namespace engine
