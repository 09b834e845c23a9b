/*
 * Checks Sprite and SpriteBatchNode by drawing them and reading pixels back. The fixture writes
 * one sheet image, loads it through the texture cache and registers two named frames of it, from
 * which the tests make their sprites. Expected colours and probe points follow from the 40 x 20
 * frame size, the centred anchor and the sprite's own transform. The batch tests rely on both
 * frames sharing that sheet.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace engine {
namespace {

using test::colorNear;

/// A white 40 x 20 frame "white.png" and a 40 x 20 frame "quarters.png" whose
/// quarters are red (top-left), green (top-right), blue (bottom-left) and
/// yellow (bottom-right), both in "sheet.png".
class SpriteTest : public test::RenderFixture {
protected:
  static constexpr Color3B kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

  void SetUp() override {
    RenderFixture::SetUp();
    // Image rows count from the top, so y < 10 is the upper half, while sprite space has y going
    // up. Pixel (70, 3) is past x 60 and in the upper half, hence green.
    writeImage("sheet.png", 80, 20, [](int x, int y) {
      if (x < 40) return Color4B{255, 255, 255, 255};
      const bool left = x < 60;
      const bool top = y < 10;
      const Color3B c = top ? (left ? kRed : kGreen) : (left ? kBlue : kYellow);
      return Color4B{c, 255};
    });
    // The image has to be written before the cache can load it, and the frames below need the
    // loaded texture.
    Texture* sheet = TextureCache::instance().addImage("sheet.png");
    ASSERT_NE(sheet, nullptr);
    SpriteFrameCache::instance().addSpriteFrame(
        SpriteFrame::create(sheet, Rect{0, 0, 40, 20}, Vec2{}, Size{40, 20}), "white.png");
    SpriteFrameCache::instance().addSpriteFrame(
        SpriteFrame::create(sheet, Rect{40, 0, 40, 20}, Vec2{}, Size{40, 20}), "quarters.png");
  }

  Sprite* addSprite(const std::string& frame, Vec2 position) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    EXPECT_NE(sprite, nullptr);
    sprite->setPosition(position);
    root->addChild(sprite);
    return sprite;
  }
};

TEST_F(SpriteTest, TakesItsFramesSizeAndACentredAnchor) {
  Sprite* sprite = addSprite("white.png", {100, 100});
  EXPECT_EQ(sprite->getContentSize(), (Size{40, 20}));
  EXPECT_EQ(sprite->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
  // Compares pointers: the sprite holds the very frame object in the cache, not an equal copy.
  EXPECT_EQ(sprite->getSpriteFrame(), SpriteFrameCache::instance().getSpriteFrameByName("white.png"));
}

TEST_F(SpriteTest, AMissingFrameGivesNoSpriteAndASetFrameKeepsTheOld) {
  EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
  Sprite* sprite = addSprite("white.png", {100, 100});
  SpriteFrame* before = sprite->getSpriteFrame();
  sprite->setSpriteFrame("nothing.png");
  EXPECT_EQ(sprite->getSpriteFrame(), before);
}

TEST_F(SpriteTest, ATintedWhiteSpriteShowsTheTint) {
  const Color3B tints[] = {{255, 255, 255}, {226, 40, 145}, {0, 202, 232}, {1, 2, 3}, {0, 0, 0}};
  Sprite* sprite = addSprite("white.png", {480, 320});
  for (const Color3B tint : tints) {
    sprite->setColor(tint);
    drawFrame();
    EXPECT_TRUE(colorNear(pixelAt({480, 320}), tint));
    // Centred on (480, 320), the sprite covers x 460 to 500 and y 310 to 330. This probe is just
    // inside its lower left corner and the next one just outside its left edge.
    EXPECT_TRUE(colorNear(pixelAt({461, 311}), tint));
    EXPECT_TRUE(colorNear(pixelAt({459, 320}), kClear));
  }
}

TEST_F(SpriteTest, OpacityBlendsOverWhatIsBelow) {
  Sprite* sprite = addSprite("white.png", {480, 320});
  sprite->setColor(Color3B{200, 100, 250});
  sprite->setOpacity(128);
  drawFrame();
  // Source-over blending with alpha 128/255; the weights 128 and 127 add up to 255. A source of
  // 200 over 0 gives 25600 / 255, rounded to 100. The comparison below passes a tolerance of 1 for
  // rounding.
  const auto blend = [](int src, int dst) {
    return static_cast<std::uint8_t>(std::lround((src * 128 + dst * 127) / 255.0));
  };
  EXPECT_TRUE(colorNear(pixelAt({480, 320}),
                        Color3B{blend(200, kClear.r), blend(100, kClear.g), blend(250, kClear.b)}, 1));
}

TEST_F(SpriteTest, ChangingTheFrameChangesImageAndSize) {
  writeSolidImage("small.png", 10, 30, Color4B{0, 255, 0, 255});
  Sprite* sprite = addSprite("white.png", {480, 320});
  sprite->setSpriteFrame(SpriteFrame::createWithTexture(TextureCache::instance().addImage("small.png")));
  EXPECT_EQ(sprite->getContentSize(), (Size{10, 30}));
  drawFrame();
  // The new frame covers x 475 to 485 and y 305 to 335. This point lies above the old image's top
  // at 330, and the next one lies inside the old image but left of the new one, so together they
  // show that the old quad is gone.
  EXPECT_TRUE(colorNear(pixelAt({480, 334}), kGreen));
  EXPECT_TRUE(colorNear(pixelAt({470, 320}), kClear));
}

TEST_F(SpriteTest, RotationAndScaleMoveTheCornersWhereTheTransformSays) {
  struct Case {
    float rotation;
    Vec2 scale;
  };
  // Each case replaces the rotation and scale of the one before on the same sprite. For 180
  // degrees with scale (1, 3), the red quarter's centre is (-10, 5) from the anchor, becomes (-10,
  // 15) when scaled and (10, -15) when turned, so it is drawn at (490, 305).
  const Case cases[] = {{0, {1, 1}}, {90, {1, 1}}, {-90, {2, 1}}, {180, {1, 3}}, {30, {2, 2}}};
  Sprite* sprite = addSprite("quarters.png", {480, 320});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    sprite->setRotation(c.rotation);
    sprite->setScale(c.scale.x, c.scale.y);
    drawFrame();
    // The centre of each quarter, in the sprite's own space (y up).
    const std::pair<Vec2, Color3B> quarters[] = {
        {{10, 15}, kRed}, {{30, 15}, kGreen}, {{10, 5}, kBlue}, {{30, 5}, kYellow}};
    for (const auto& [local, color] : quarters) {
      EXPECT_TRUE(colorNear(pixelAt(sprite->convertToWorldSpace(local)), color)) << local.x << "," << local.y;
    }
  }
}

TEST_F(SpriteTest, ABatchDrawsAllItsSpritesInOneCall) {
  Texture* sheet = TextureCache::instance().getTextureForKey("sheet.png");
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
  ASSERT_NE(batch, nullptr);
  root->addChild(batch);
  // Mixes frames, rotations, z orders and one hidden sprite, none of which may split the batch,
  // since both frames come from the same sheet.
  for (int i = 0; i < 40; ++i) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(i % 2 == 0 ? "white.png" : "quarters.png");
    sprite->setPosition(30.0f + 30.0f * static_cast<float>(i), 100.0f + 5.0f * static_cast<float>(i));
    sprite->setRotation(9.0f * static_cast<float>(i));
    sprite->setVisible(i != 7);
    batch->addChild(sprite, i % 3);
  }
  // The count is taken before and after, so only the draw calls of this one frame are compared.
  const std::uint64_t before = renderer->getDrawCallCount();
  drawFrame();
  EXPECT_EQ(renderer->getDrawCallCount() - before, 1u);
  // The first child is the unrotated white sprite at (30, 100). Its nearest neighbour, centred at
  // (60, 105), does not reach that point.
  EXPECT_TRUE(colorNear(pixelAt(batch->getChildren()[0]->getPosition()), Color3B{255, 255, 255}));
  EXPECT_EQ(batch->getTexture(), sheet);
}

TEST_F(SpriteTest, ABatchForAMissingTextureIsNotMade) {
  EXPECT_EQ(SpriteBatchNode::create("missing.png", 29), nullptr);
  EXPECT_NE(SpriteBatchNode::create("sheet.png", 29), nullptr);
}

}  // namespace
}  // namespace engine
