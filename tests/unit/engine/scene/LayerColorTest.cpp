#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace engine {
namespace {

using test::colorNear;

class LayerColorTest : public test::RenderFixture {};

TEST_F(LayerColorTest, FillsItsContentRectangleInItsColour) {
  LayerColor* layer = LayerColor::create(Color4B{54, 56, 59, 255}, 300, 200);
  ASSERT_NE(layer, nullptr);
  layer->setPosition(100, 50);  // the lower-left corner: layers ignore the anchor
  root->addChild(layer);
  drawFrame();
  EXPECT_TRUE(colorNear(pixelAt({100.5f, 50.5f}), Color3B{54, 56, 59}));
  EXPECT_TRUE(colorNear(pixelAt({399.5f, 249.5f}), Color3B{54, 56, 59}));
  EXPECT_TRUE(colorNear(pixelAt({99.5f, 100}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({400.5f, 100}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({200, 250.5f}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({200, 49.5f}), kClear));
}

TEST_F(LayerColorTest, AnAnchoredLayerIsPlacedByItsAnchor) {
  // A bar hanging from its top-left corner, as the title's top bar does.
  LayerColor* layer = LayerColor::create(Color4B{47, 48, 50, 255}, 200, 100);
  layer->setIgnoreAnchorPointForPosition(false);
  layer->setAnchorPoint(Vec2{0, 1});
  layer->setPosition(50, 400);
  root->addChild(layer);
  drawFrame();
  EXPECT_TRUE(colorNear(pixelAt({50.5f, 300.5f}), Color3B{47, 48, 50}));
  EXPECT_TRUE(colorNear(pixelAt({249.5f, 399.5f}), Color3B{47, 48, 50}));
  EXPECT_TRUE(colorNear(pixelAt({100, 400.5f}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({100, 299.5f}), kClear));
}

TEST_F(LayerColorTest, ColourAndOpacityChangesShow) {
  LayerColor* layer = LayerColor::create(Color4B{200, 0, 0, 255}, 960, 640);
  root->addChild(layer);
  layer->setColor(Color3B{0, 0, 0});
  layer->setOpacity(0);
  drawFrame();
  EXPECT_TRUE(colorNear(pixelAt({480, 320}), kClear));
  layer->setOpacity(255);
  drawFrame();
  EXPECT_TRUE(colorNear(pixelAt({480, 320}), Color3B{0, 0, 0}));
  layer->setColor(Color3B{245, 172, 32});
  drawFrame();
  EXPECT_TRUE(colorNear(pixelAt({480, 320}), Color3B{245, 172, 32}));
}

}  // namespace
}  // namespace engine
