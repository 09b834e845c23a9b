/*
 * Draws shapes through the render fixture and reads back single pixels to check coverage, colour
 * and blending. Tests add a node under the fixture's root, give it shapes in the node's own
 * coordinates, draw a frame and sample points just inside and outside the edges. Shapes stay in
 * the node between frames until it is cleared.
 */
#include <gtest/gtest.h>

#include "engine/scene/DrawNode.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace engine {
namespace {

using test::colorNear;

class DrawNodeTest : public test::RenderFixture {
protected:
  DrawNode* addNode() {
    // The argument is the line width, which the last test reads back as 2.
    DrawNode* node = DrawNode::create(2);
    root->addChild(node);
    return node;
  }
};

TEST_F(DrawNodeTest, FillsTrianglesAndRectanglesInTheirColours) {
  DrawNode* node = addNode();
  node->drawTriangle({100, 100}, {300, 100}, {100, 300}, Color4F{1, 0, 0, 1});
  node->drawSolidRect({600, 400}, {500, 300}, Color4F{0, 0, 1, 1});  // corners in either order
  drawFrame();
  EXPECT_TRUE(colorNear(pixelAt({110, 110}), Color3B{255, 0, 0}));
  // The slanted edge runs along x + y = 400: this point sums to 380 and is inside, the next sums
  // to 420 and is outside.
  EXPECT_TRUE(colorNear(pixelAt({190, 190}), Color3B{255, 0, 0}));
  EXPECT_TRUE(colorNear(pixelAt({210, 210}), kClear));  // beyond the hypotenuse
  EXPECT_TRUE(colorNear(pixelAt({500.5f, 300.5f}), Color3B{0, 0, 255}));
  EXPECT_TRUE(colorNear(pixelAt({599.5f, 399.5f}), Color3B{0, 0, 255}));
  EXPECT_TRUE(colorNear(pixelAt({600.5f, 350}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({550, 400.5f}), kClear));
  // Three vertices for the triangle and six for the rectangle, which is stored as two triangles.
  EXPECT_EQ(node->getVertices().size(), 9u);
}

// The far corner (40, 20) scales to (80, 40), turns to (40, -80) and lands at (440, 220). The
// shape thus covers x from 400 to 440 and y from 220 to 300, and the samples straddle those edges.
TEST_F(DrawNodeTest, ShapesFollowTheNodesTransformAndColour) {
  DrawNode* node = addNode();
  node->drawSolidRect({0, 0}, {40, 20}, Color4F{1, 1, 1, 1});
  node->setPosition(400, 300);
  node->setRotation(90);  // clockwise: +x points down the screen
  node->setScale(2);
  node->setColor(Color3B{0, 200, 0});
  drawFrame();
  EXPECT_TRUE(colorNear(pixelAt({401, 299}), Color3B{0, 200, 0}));
  EXPECT_TRUE(colorNear(pixelAt({439, 221}), Color3B{0, 200, 0}));
  EXPECT_TRUE(colorNear(pixelAt({441, 250}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({420, 301}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({420, 219}), kClear));
}

TEST_F(DrawNodeTest, TranslucentShapesAndOpacityBlend) {
  DrawNode* node = addNode();
  node->drawSolidRect({0, 0}, {100, 100}, Color4F{1, 1, 1, 0.5f});
  node->drawSolidRect({200, 0}, {300, 100}, Color4F{1, 1, 1, 1});
  drawFrame();
  // SDL blends untextured geometry in 256ths, which can lose two steps.
  constexpr int kTolerance = 2;
  // White at alpha 128 of 255 over the background: a channel of 0 becomes 128. Half alpha in the
  // shape and a node opacity of 128 give the same mix, so both checks use it.
  const auto half = [](int dst) {
    return static_cast<std::uint8_t>(std::lround((255 * 128 + dst * 127) / 255.0));
  };
  EXPECT_TRUE(
      colorNear(pixelAt({50, 50}), Color3B{half(kClear.r), half(kClear.g), half(kClear.b)}, kTolerance));
  node->setOpacity(128);
  drawFrame();
  EXPECT_TRUE(
      colorNear(pixelAt({250, 50}), Color3B{half(kClear.r), half(kClear.g), half(kClear.b)}, kTolerance));
}

TEST_F(DrawNodeTest, ClearRemovesEveryShape) {
  DrawNode* node = addNode();
  node->drawSolidRect({0, 0}, {100, 100}, Color4F{1, 0, 0, 1});
  node->clear();
  EXPECT_TRUE(node->getVertices().empty());
  drawFrame();
  EXPECT_TRUE(colorNear(pixelAt({50, 50}), kClear));
  // Clearing drops the shapes but keeps the line width.
  EXPECT_EQ(node->getLineWidth(), 2.0f);
  node->setLineWidth(3);
  EXPECT_EQ(node->getLineWidth(), 3.0f);
}

}  // namespace
}  // namespace engine
