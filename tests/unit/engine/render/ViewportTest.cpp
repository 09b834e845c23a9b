#include <gtest/gtest.h>

#include "engine/render/Viewport.h"

namespace engine {
namespace {

/// The portrait range the desktop game uses: 3:4 to 9:21 (width : height).
constexpr AspectRange kPortrait{4.0f / 3.0f, 21.0f / 9.0f};

TEST(ViewportTest, VisibleHeightFollowsTheFrameAspectWithinTheRange) {
  struct Case {
    Size frame;
    AspectRange range;
    float height;
  };
  const Case cases[] = {
      {{1080, 1920}, kPortrait, 1706.6667f},  // 9:16 is inside the range
      {{1920, 1080}, kPortrait, 1280.0f},     // landscape: the widest portrait shape, 3:4
      {{1536, 2048}, kPortrait, 1280.0f},     // exactly 3:4
      {{1080, 2400}, kPortrait, 2133.3333f},  // 9:20 is inside
      {{600, 1700}, kPortrait, 2240.0f},      // taller than 9:21: clamped
      {{1920, 1080}, AspectRange{}, 540.0f},  // no range: the plain fixed-width policy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
    const Size visible = fixedWidthVisibleSize(960.0f, c.frame, c.range);
    EXPECT_FLOAT_EQ(visible.width, 960.0f);
    EXPECT_NEAR(visible.height, c.height, 1e-3f);
  }
  EXPECT_EQ(fixedWidthVisibleSize(960.0f, {0, 0}, kPortrait), (Size{960, 960})) << "no frame yet";
}

TEST(ViewportTest, TheLargestRectangleOfTheDesignAspectCentredInWholePixels) {
  struct Case {
    Size design;
    Size target;
    int x, y, width, height;
    float scale;
  };
  const Case cases[] = {
      {{960, 1280}, {1920, 1080}, 555, 0, 810, 1080, 0.84375f},        // bars left and right
      {{960, 1706.6667f}, {1080, 1920}, 0, 0, 1080, 1920, 1.125f},     // the same aspect: no bars
      {{960, 1706.6667f}, {600, 1700}, 0, 316, 600, 1067, 0.625f},     // a tall window: bars above and below
      {{960, 2240}, {1080, 2560}, 0, 20, 1080, 2520, 1.125f},          // bars of 20 rows above and below
      {{960, 1280}, {1536, 2048}, 0, 0, 1536, 2048, 1.6f},             // exactly 3:4
      {{960, 1706.6667f}, {2560, 1440}, 875, 0, 810, 1440, 0.84375f},  // full screen, landscape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.width << "x" << c.target.height);
    const Viewport v = Viewport::fit(c.design, c.target);
    EXPECT_EQ(v.getX(), c.x);
    EXPECT_EQ(v.getY(), c.y);
    EXPECT_EQ(v.getWidth(), c.width);
    EXPECT_EQ(v.getHeight(), c.height);
    EXPECT_FLOAT_EQ(v.getScale(), c.scale);
  }
  const Viewport empty = Viewport::fit({960, 1280}, {0, 0});
  EXPECT_EQ(empty.getWidth(), 0);
  EXPECT_FALSE(empty.touchPointAt({0, 0}).has_value()) << "an empty viewport takes no touch";
}

TEST(ViewportTest, PixelsAndDesignPointsMapBothWaysAndTheBarsTakeNoTouch) {
  const Viewport v = Viewport::fit({960, 1280}, {1920, 1080});  // 810 x 1080 from x = 555
  struct Case {
    Vec2 pixel;
    Vec2 design;
    bool onViewport;
  };
  const Case cases[] = {
      {{555, 0}, {0, 1280}, true},                       // top-left corner
      {{960, 540}, {480, 640}, true},                    // centre
      {{1364.9f, 1079.9f}, {959.8815f, 0.1185f}, true},  // bottom-right pixel
      {{554, 540}, {-1.185185f, 640}, false},            // the left bar
      {{1365, 540}, {960, 640}, false},                  // the right bar starts here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixel.x << "," << c.pixel.y);
    const Vec2 design = v.toDesign(c.pixel);
    EXPECT_NEAR(design.x, c.design.x, 1e-3f);
    EXPECT_NEAR(design.y, c.design.y, 1e-3f);
    const Vec2 back = v.toPixels(design);
    EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
    EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
    EXPECT_EQ(v.contains(c.pixel), c.onViewport);
    EXPECT_EQ(v.touchPointAt(c.pixel).has_value(), c.onViewport);
  }
}

}  // namespace
}  // namespace engine
