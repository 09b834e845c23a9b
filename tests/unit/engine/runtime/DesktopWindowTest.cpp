#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
