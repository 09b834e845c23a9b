#include <gtest/gtest.h>

#include "engine/scene/NineSliceSprite.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace engine {
namespace {

using test::colorNear;

/// A 30 x 30 frame in nine 10 x 10 cells, each its own colour: cell (column,
/// row) with row 0 the top row has colour (80 x column + 40, 80 x row + 40, 7).
class NineSliceSpriteTest : public test::RenderFixture {
protected:
  static Color3B cellColor(int column, int row) {
    return Color3B{static_cast<std::uint8_t>(80 * column + 40), static_cast<std::uint8_t>(80 * row + 40), 7};
  }

  void SetUp() override {
    RenderFixture::SetUp();
    writeImage("box.png", 34, 34, [](int x, int y) {
      if (x < 2 || y < 2 || x >= 32 || y >= 32)
        return Color4B{255, 255, 255, 255};  // padding around the frame
      return Color4B{cellColor((x - 2) / 10, (y - 2) / 10), 255};
    });
    texture = TextureCache::instance().addImage("box.png");
    ASSERT_NE(texture, nullptr);
  }

  NineSliceSprite* addBox(std::optional<Rect> insets, Size size) {
    auto* box = NineSliceSprite::createWithSpriteFrame(
        SpriteFrame::create(texture, Rect{2, 2, 30, 30}, Vec2{}, Size{30, 30}, insets));
    box->setAnchorPoint(Vec2{0, 0});
    box->setPosition(100, 100);
    box->setContentSize(size);
    root->addChild(box);
    return box;
  }

  Texture* texture = nullptr;
};

TEST_F(NineSliceSpriteTest, StretchingKeepsTheCornersAndStretchesTheMiddle) {
  for (const auto insets : {std::optional<Rect>{}, std::optional<Rect>{Rect{10, 10, 10, 10}}}) {
    SCOPED_TRACE(insets ? "listed insets" : "centre third");
    root->removeAllChildren();
    addBox(insets, Size{300, 150});
    drawFrame();
    struct Probe {
      Vec2 point;  // in the box
      int column, row;
    };
    const Probe probes[] = {
        {{1, 1}, 0, 2},   {{9, 9}, 0, 2},     {{299, 1}, 2, 2},   {{291, 9}, 2, 2},    // bottom corners
        {{1, 149}, 0, 0}, {{9, 141}, 0, 0},   {{299, 149}, 2, 0}, {{291, 141}, 2, 0},  // top corners
        {{11, 75}, 1, 1}, {{289, 75}, 1, 1},  {{150, 11}, 1, 1},  {{150, 139}, 1, 1},  // stretched centre
        {{150, 5}, 1, 2}, {{150, 145}, 1, 0}, {{5, 75}, 0, 1},    {{295, 75}, 2, 1},   // stretched edges
    };
    for (const Probe& p : probes) {
      EXPECT_TRUE(colorNear(pixelAt(Vec2{100, 100} + p.point), cellColor(p.column, p.row)))
          << p.point.x << "," << p.point.y;
    }
    EXPECT_TRUE(colorNear(pixelAt({99, 99}), kClear));
    EXPECT_TRUE(colorNear(pixelAt({401, 251}), kClear));
  }
}

TEST_F(NineSliceSpriteTest, ListedInsetsSetTheCapSizes) {
  // Caps of 5 on the left and top, 15 on the right and bottom.
  addBox(Rect{5, 5, 10, 10}, Size{200, 100});
  drawFrame();
  EXPECT_TRUE(colorNear(pixelAt({104, 195}), cellColor(0, 0)));  // top-left cap, 5 wide
  EXPECT_TRUE(colorNear(pixelAt({290, 190}), cellColor(2, 0)));  // centre column of the texture starts at 5
  EXPECT_TRUE(colorNear(pixelAt({299, 101}), cellColor(2, 2)));  // bottom-right cap, 15 wide
  EXPECT_TRUE(colorNear(pixelAt({286, 105}), cellColor(1, 2)));  // its left third is texture column 1
  EXPECT_TRUE(colorNear(pixelAt({286, 114}), cellColor(1, 1)));  // and its top third texture row 1
}

TEST_F(NineSliceSpriteTest, CapsShrinkWhenTheContentIsSmallerThanBoth) {
  NineSliceSprite* box = addBox(std::nullopt, Size{10, 30});
  EXPECT_EQ(box->getContentSize(), (Size{10, 30}));
  drawFrame();
  EXPECT_TRUE(colorNear(pixelAt({102, 115}), cellColor(0, 1)));
  EXPECT_TRUE(colorNear(pixelAt({108, 115}), cellColor(2, 1)));
  EXPECT_TRUE(colorNear(pixelAt({111, 115}), kClear));
}

TEST_F(NineSliceSpriteTest, StartsAtTheFramesSizeAndNeedsAKnownFrame) {
  SpriteFrameCache::instance().addSpriteFrame(
      SpriteFrame::create(texture, Rect{2, 2, 30, 30}, Vec2{}, Size{30, 30}), "box.png");
  NineSliceSprite* box = NineSliceSprite::createWithSpriteFrameName("box.png");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getContentSize(), (Size{30, 30}));
  EXPECT_EQ(box->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(NineSliceSprite::createWithSpriteFrameName("nothing.png"), nullptr);
}

}  // namespace
}  // namespace engine
