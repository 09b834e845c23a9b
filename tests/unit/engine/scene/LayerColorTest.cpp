/*
 * Renders single-colour layers and probes the frame at chosen design points, comparing each with
 * the layer's colour or the clear colour. Probes sit half a point inside or outside an edge, so a
 * rectangle that is off by one pixel fails.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Layer.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace engine {
namespace {

using test::colorNear;

class LayerColorTest : public test::RenderFixture {};

struct PlacementCase {
  const char* name;
  Color3B colour;
  Size size;
  bool anchored;  // false: the layer ignores its anchor, as layers do
  Vec2 anchor;
  Vec2 position;
  std::vector<Vec2> inside;   // design points in the layer's colour: its corner pixels
  std::vector<Vec2> outside;  // just past its edges: the clear colour
};

TEST_F(LayerColorTest, FillsExactlyTheRectangleItsPositionAndAnchorName) {
  // In the second case anchor (0, 1) puts the top-left corner at (50, 400), so a 200 x 100 layer
  // covers x 50..250 and y 300..400.
  const PlacementCase cases[] = {
      {"the position names the lower-left corner",
       {54, 56, 59},
       {300, 200},
       false,
       {},
       {100, 50},
       {{100.5f, 50.5f}, {399.5f, 249.5f}},
       {{99.5f, 100}, {400.5f, 100}, {200, 250.5f}, {200, 49.5f}}},
      {"hung from its top-left corner, as the title's top bar is",
       {47, 48, 50},
       {200, 100},
       true,
       {0, 1},
       {50, 400},
       {{50.5f, 300.5f}, {249.5f, 399.5f}},
       {{100, 400.5f}, {100, 299.5f}}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's layer would otherwise still be drawn and could cover the points expected
    // to be clear.
    root->removeAllChildren();
    LayerColor* layer =
        LayerColor::create(Color4B{c.colour.r, c.colour.g, c.colour.b, 255}, c.size.width, c.size.height);
    ASSERT_NE(layer, nullptr);
    if (c.anchored) {
      // A layer starts out ignoring its anchor, so setting the anchor alone would not move it.
      layer->setIgnoreAnchorPointForPosition(false);
      layer->setAnchorPoint(c.anchor);
    }
    layer->setPosition(c.position.x, c.position.y);
    root->addChild(layer);
    drawFrame();
    for (const Vec2 p : c.inside) EXPECT_TRUE(colorNear(pixelAt(p), c.colour)) << p.x << ", " << p.y;
    for (const Vec2 p : c.outside) EXPECT_TRUE(colorNear(pixelAt(p), kClear)) << p.x << ", " << p.y;
  }
}

TEST_F(LayerColorTest, ColourAndOpacityChangesShow) {
  LayerColor* layer = LayerColor::create(Color4B{200, 0, 0, 255}, 960, 640);
  root->addChild(layer);
  // The colour is changed while the layer is invisible; black appearing at full opacity shows that
  // the change was kept.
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
