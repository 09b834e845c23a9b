#include <gtest/gtest.h>

#include "engine/runtime/DesktopWindow.h"

namespace engine {
namespace {

TEST(DesktopWindowTest, MousePositionsBecomeDesignPointsWithYUp) {
  struct Case {
    Vec2 window;
    Size windowSize;
    Vec2 design;
  };
  const Case cases[] = {
      {{0, 0}, {540, 960}, {0, 1706.6666f}},       // top-left corner
      {{540, 960}, {540, 960}, {960, 0}},          // bottom-right corner
      {{270, 480}, {540, 960}, {480, 853.3333f}},  // centre
      {{100, 900}, {1080, 1920}, {88.888885f, 906.6667f}},
      {{400, 300}, {960, 600}, {400, 300}},  // a wide window: same width, shorter visible height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "," << c.window.y);
    const Vec2 design = DesktopWindow::windowToDesign(c.window, c.windowSize);
    EXPECT_NEAR(design.x, c.design.x, 1e-3);
    EXPECT_NEAR(design.y, c.design.y, 1e-3);
  }
  EXPECT_EQ(DesktopWindow::windowToDesign({5, 5}, {0, 0}), (Vec2{0, 0}))
      << "a window of no width maps nowhere";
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
