/*
 * Draws small scenes into offscreen renderers and reads single pixels back to check clearing,
 * overlays, clipping, batching, scaling, screenshots and viewports. A test draws between
 * `beginFrame` and `endFrame` and reads the surface after that. Geometry is given in design points
 * with y upwards, while surface rows count down from the top, so expected positions are flipped.
 * Most scenes use the 960 x 640 target of the fixture, where one point is one pixel.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace engine {
namespace {

using test::colorNear;

class RendererTest : public test::RenderFixture {
protected:
  // The identity transform makes `area` plain design coordinates. The texture rectangle spans the
  // whole image, and a null texture draws the bare colour.
  void fillRect(const Rect& area, Color4B color, const Texture* texture = nullptr) {
    const auto quad = makeQuad(area, TexRect{0.0f, 0.0f, 1.0f, 1.0f}, color);
    renderer->drawTriangles(texture, quad, AffineTransform::identity());
  }
};

TEST_F(RendererTest, BeginFrameFillsTheTargetWithTheClearColour) {
  renderer->beginFrame(Color3B{63, 65, 68});
  renderer->endFrame();
  // The four corners and the centre: 959 and 639 are the last column and row of the target.
  for (const auto& [x, y] : {std::pair{0, 0}, {959, 0}, {0, 639}, {959, 639}, {480, 320}}) {
    EXPECT_TRUE(colorNear(pixel(x, y), Color3B{63, 65, 68})) << x << "," << y;
  }
}

TEST_F(RendererTest, OverlayCoversTheScreenWithItsColourAndOpacity) {
  renderer->beginFrame(kClear);
  renderer->drawScreenOverlay(Color3B{200, 0, 100}, 255);
  renderer->endFrame();
  EXPECT_TRUE(colorNear(pixel(0, 0), Color3B{200, 0, 100}));
  EXPECT_TRUE(colorNear(pixel(959, 639), Color3B{200, 0, 100}));

  renderer->beginFrame(Color3B{0, 0, 0});
  // White at opacity 128 over black gives 255 * 128 / 255 = 128; the tolerance of 1 allows for
  // rounding in the blend.
  renderer->drawScreenOverlay(Color3B{255, 255, 255}, 128);
  renderer->endFrame();
  EXPECT_TRUE(colorNear(pixel(480, 320), Color3B{128, 128, 128}, 1));
}

TEST_F(RendererTest, ClipRectanglesNestAndPop) {
  renderer->beginFrame(kClear);
  renderer->pushClip(Rect{100, 100, 200, 200});
  // A nested clip is intersected with the one around it: x 100..300 with 200..500, and y 100..300
  // with 0..250.
  renderer->pushClip(Rect{200, 0, 300, 250});  // leaves x 200..300, y 100..250
  fillRect(Rect{0, 0, 960, 640}, Color4B{255, 0, 0, 255});
  renderer->popClip();
  fillRect(Rect{0, 260, 960, 100}, Color4B{0, 255, 0, 255});  // the outer clip again: y 260..300
  renderer->popClip();
  fillRect(Rect{0, 600, 10, 10}, Color4B{0, 0, 255, 255});
  renderer->endFrame();

  EXPECT_TRUE(colorNear(pixelAt({250, 200}), Color3B{255, 0, 0}));
  // Half points hit pixel centres, so these probes lie just inside or just outside an edge. For y
  // = 100.5 the row is floor(640 - 100.5) = 539, the lowest row within the clip.
  EXPECT_TRUE(colorNear(pixelAt({200.5f, 100.5f}), Color3B{255, 0, 0}));
  EXPECT_TRUE(colorNear(pixelAt({299.5f, 249.5f}), Color3B{255, 0, 0}));
  EXPECT_TRUE(colorNear(pixelAt({199.5f, 200}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({250, 250.5f}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({250, 99.5f}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({150, 299.5f}), Color3B{0, 255, 0}));
  EXPECT_TRUE(colorNear(pixelAt({150, 300.5f}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({99.5f, 280}), kClear));
  // Between the two fills: red was cut at y = 250 by the inner clip and green starts at 260.
  EXPECT_TRUE(colorNear(pixelAt({150, 255}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({5, 605}), Color3B{0, 0, 255}));  // clipping over
}

TEST_F(RendererTest, AnEmptyClipDrawsNothing) {
  renderer->beginFrame(kClear);
  renderer->pushClip(Rect{100, 100, 50, 50});
  // The two clips do not overlap, and their empty intersection must block drawing rather than
  // count as no clip. Each probe below lies inside one of them, so it would turn red if that clip
  // applied alone.
  renderer->pushClip(Rect{400, 400, 50, 50});
  fillRect(Rect{0, 0, 960, 640}, Color4B{255, 0, 0, 255});
  renderer->popClip();
  renderer->popClip();
  renderer->endFrame();
  EXPECT_TRUE(colorNear(pixelAt({120, 120}), kClear));
  EXPECT_TRUE(colorNear(pixelAt({420, 420}), kClear));
}

TEST_F(RendererTest, ConsecutiveGeometryOfOneTextureIsOneDrawCall) {
  // The images are identical but have different names, to get two textures. `addImage` finds them
  // because the fixture searches its temporary folder first.
  writeSolidImage("a.png", 4, 4, Color4B{255, 255, 255, 255});
  writeSolidImage("b.png", 4, 4, Color4B{255, 255, 255, 255});
  Texture* a = TextureCache::instance().addImage("a.png");
  Texture* b = TextureCache::instance().addImage("b.png");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);

  struct Case {
    const char* name;
    std::function<void()> draw;
    std::uint64_t calls;
  };
  const Case cases[] = {
      {"three quads of one texture",
       [&] {
         // The colour is left at its default, as this test counts draw calls and reads no pixels.
         for (int i = 0; i < 3; ++i) fillRect(Rect{10.0f * static_cast<float>(i), 0, 5, 5}, {}, a);
       },
       1},
      {"untextured geometry",
       [&] {
         fillRect(Rect{0, 0, 5, 5}, {});
         fillRect(Rect{9, 0, 5, 5}, {});
       },
       1},
      {"texture changes",
       [&] {
         fillRect({0, 0, 5, 5}, {}, a);
         fillRect({9, 0, 5, 5}, {}, b);
         // The last quad cannot join the first one's batch, because that would move it ahead of
         // the quad drawn with `b`.
         fillRect({19, 0, 5, 5}, {}, a);
       },
       3},
      {"a clip between",
       [&] {
         fillRect({0, 0, 5, 5}, {}, a);
         renderer->pushClip({0, 0, 50, 50});
         // Same texture, but the changed clip must split the batch. The `popClip` after it adds no
         // call, as nothing is drawn afterwards.
         fillRect({9, 0, 5, 5}, {}, a);
         renderer->popClip();
       },
       2},
      {"nothing", [] {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renderer->beginFrame(kClear);
    const std::uint64_t before = renderer->getDrawCallCount();
    c.draw();
    renderer->endFrame();
    // The count is read after `endFrame`, so a batch still waiting when `draw` returns is
    // included. Taking the difference makes the test independent of where the counter stood.
    EXPECT_EQ(renderer->getDrawCallCount() - before, c.calls);
  }
}

struct MappingCase {
  const char* name;
  int width;
  int height;
  float designHeight;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const MappingCase& c, std::ostream* os) {
  *os << c.name;
}

// Does not use the rendering fixture, since each case creates a renderer of its own size.
class DesignMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(DesignMappingTest, DesignPointsScaleByWidthOver960WithYFlipped) {
  const MappingCase& c = GetParam();
  auto renderer = SdlRenderer::createOffscreen(c.width, c.height);
  ASSERT_NE(renderer, nullptr);
  // The design width is fixed at 960 points, so the width alone sets the scale and the design
  // height follows as height * 960 / width: 1920 * 960 / 1080 = 1706.67.
  const float scale = static_cast<float>(c.width) / 960.0f;
  EXPECT_FLOAT_EQ(renderer->getPixelsPerPoint(), scale);
  EXPECT_NEAR(renderer->getDesignSize().height, c.designHeight, 0.01f);
  EXPECT_FLOAT_EQ(renderer->getDesignSize().width, 960.0f);

  // A quad from (0, 0) to (320, 160) covers the bottom-left 320 x 160 points.
  renderer->beginFrame(Color3B{0, 0, 0});
  const auto quad = makeQuad(Rect{0, 0, 320, 160}, TexRect{}, Color4B{255, 255, 255, 255});
  renderer->drawTriangles(nullptr, quad, AffineTransform::identity());
  renderer->endFrame();

  SDL_Surface* surface = renderer->getSurface();
  const auto lit = [surface](int x, int y) {
    std::uint32_t value = 0;
    // `pitch` is the length of a row in bytes and may exceed width * 4, so rows are stepped by it.
    std::memcpy(&value, static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    std::uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return r == 255 && g == 255 && b == 255;
  };
  // `right` is the first column past the quad and `top` its first row. At 1080 x 1920 the scale is
  // 1.125, which gives right = 360 and top = 1920 - 180 = 1740.
  const int right = static_cast<int>(std::lround(320.0f * scale));
  const int top = c.height - static_cast<int>(std::lround(160.0f * scale));
  EXPECT_TRUE(lit(0, c.height - 1));
  EXPECT_TRUE(lit(right - 1, c.height - 1));
  EXPECT_TRUE(lit(0, top));
  EXPECT_TRUE(lit(right - 1, top));
  EXPECT_FALSE(lit(right, c.height - 1));
  EXPECT_FALSE(lit(0, top - 1));
  EXPECT_FALSE(lit(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesignMappingTest,
                         ::testing::Values(MappingCase{"Phone1080x1920", 1080, 1920, 1706.6667f},
                                           MappingCase{"Landscape960x640", 960, 640, 640.0f},
                                           MappingCase{"Half540x960", 540, 960, 960.0f * 960.0f / 540.0f}),
                         [](const ::testing::TestParamInfo<MappingCase>& c) {
                           return std::string(c.param.name);
                         });

TEST_F(RendererTest, ScreenshotWritesTheFrameAsAReadablePng) {
  renderer->beginFrame(kClear);
  fillRect(Rect{0, 0, 480, 640}, Color4B{250, 120, 0, 255});
  renderer->endFrame();
  const std::string path = (folder.path() / "shot.png").string();
  ASSERT_TRUE(renderer->saveScreenshot(path));

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  // The loaded PNG may have another pixel layout. RGBA32 fixes the byte order in memory as red,
  // green, blue, alpha, which the comparisons below index directly.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 960);
  EXPECT_EQ(rgba->h, 640);
  // Both probes are in row 10, on either side of the fill's edge at x = 480. The clear colour must
  // also be saved fully opaque.
  const auto* left = static_cast<const std::uint8_t*>(rgba->pixels) + 10 * rgba->pitch + 10 * 4;
  const auto* right = static_cast<const std::uint8_t*>(rgba->pixels) + 10 * rgba->pitch + 900 * 4;
  EXPECT_EQ((std::array{left[0], left[1], left[2], left[3]}),
            (std::array<std::uint8_t, 4>{250, 120, 0, 255}));
  EXPECT_EQ((std::array{right[0], right[1], right[2], right[3]}),
            (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
  SDL_FreeSurface(rgba);

  // The missing folder is not created; the call reports failure instead.
  EXPECT_FALSE(renderer->saveScreenshot((folder.path() / "no-such-folder" / "shot.png").string()));
}

TEST_F(RendererTest, TexturesOutliveTheRendererTheyWereDrawnWith) {
  writeSolidImage("w.png", 4, 4, Color4B{255, 255, 255, 255});
  RefPtr<Texture> texture = TextureCache::instance().addImage("w.png");
  ASSERT_TRUE(texture);
  for (int round = 0; round < 2; ++round) {
    // The assignment destroys the previous renderer once the new one exists. In the second round
    // the texture has already been drawn with a renderer that is gone, and it must still show up
    // with this one.
    renderer = SdlRenderer::createOffscreen(960, 640);
    renderer->beginFrame(kClear);
    fillRect(Rect{0, 0, 100, 100}, Color4B{0, 255, 0, 255}, texture.get());
    renderer->endFrame();
    EXPECT_TRUE(colorNear(pixelAt({50, 50}), Color3B{0, 255, 0}));
  }
}

/// A 1920 x 1080 target showing a 960 x 1280 design area: the viewport is
/// 810 x 1080 pixels from x = 555, at 0.84375 pixels a point.
class ViewportRenderTest : public test::RenderFixture {
protected:
  ViewportRenderTest() : RenderFixture(1920, 1080) {}
  void SetUp() override {
    // Must run first, as it creates the renderer that the next line changes.
    RenderFixture::SetUp();
    // The tighter axis sets the scale: 1080 / 1280 = 0.84375 against 1920 / 960 = 2. The width is
    // then 960 * 0.84375 = 810 pixels, and (1920 - 810) / 2 = 555 are left on each side.
    renderer->setDesignSize({960, 1280});
  }
  void fill(const Rect& area, Color4B color) {
    const auto quad = makeQuad(area, TexRect{}, color);
    renderer->drawTriangles(nullptr, quad, AffineTransform::identity());
  }
};

TEST_F(ViewportRenderTest, TheDesignAreaFillsTheCentredViewportAndNothingReachesTheBars) {
  EXPECT_FLOAT_EQ(renderer->getPixelsPerPoint(), 0.84375f);
  renderer->beginFrame(kClear);
  fill(Rect{-500, -500, 2000, 2500}, Color4B{255, 0, 0, 255});  // far past every edge of the design area
  renderer->pushClip(Rect{-100, 0, 200, 100});                  // a clip reaching onto the left bar
  fill(Rect{-100, 0, 200, 100}, Color4B{0, 255, 0, 255});
  renderer->popClip();
  renderer->endFrame();
  struct Case {
    int x, y;
    Color3B color;
  };
  const Color3B bar = Renderer::barColor(kClear);
  // Uses raw pixel positions, because `pixelAt` does not add the viewport's offset. Columns 554
  // and 1365 are the bar pixels next to the viewport, 555 and 1364 its first and last columns. The
  // clip ends at 555 + 100 * 0.84375 = 639.4, so column 620 is still green.
  const Case cases[] = {
      {0, 540, bar},
      {554, 540, bar},
      {1365, 540, bar},
      {1919, 0, bar},
      {555, 0, {255, 0, 0}},
      {1364, 1079, {255, 0, 0}},
      {960, 540, {255, 0, 0}},
      {555, 1079, {0, 255, 0}},  // design (0, 0): the viewport's lower-left pixel
      {620, 1079, {0, 255, 0}},
      {300, 1079, bar},  // the clip's part on the bar draws nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_TRUE(colorNear(pixel(c.x, c.y), c.color));
  }
}

TEST_F(ViewportRenderTest, TheOverlayCoversTheViewportOnly) {
  renderer->beginFrame(kClear);
  renderer->drawScreenOverlay(Color3B{0, 0, 255}, 255);
  renderer->endFrame();
  EXPECT_TRUE(colorNear(pixel(960, 540), Color3B{0, 0, 255}));
  // Column 100 is left of the viewport's start at 555, so even an opaque overlay must leave the
  // bar colour there.
  EXPECT_TRUE(colorNear(pixel(100, 540), Renderer::barColor(kClear)));
}

// A zero or negative size in either dimension gives a null pointer, so callers must check the
// result before drawing.
TEST(RendererCreation, OffscreenTargetsNeedPositiveSizes) {
  EXPECT_EQ(SdlRenderer::createOffscreen(0, 100), nullptr);
  EXPECT_EQ(SdlRenderer::createOffscreen(100, -1), nullptr);
}

}  // namespace
}  // namespace engine
