#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "tests/unit/engine/platform/TempFolder.h"

namespace engine::test {

/// The font the rendering tests set text in (shipped with the game).
inline const std::string kTestFont = "fonts/circula.ttf";

/// An offscreen renderer, a temporary asset folder searched first (then the
/// game's assets, for the font), and empty caches before and after each test.
class RenderFixture : public ::testing::Test {
protected:
  static constexpr Color3B kClear{10, 20, 30};

  explicit RenderFixture(int width = 960, int height = 640) : width_(width), height_(height) {}

  void SetUp() override {
    FileUtils::instance().setSearchPaths({folder.path().string(), YULOX_ASSETS_DIR});
    renderer = SdlRenderer::createOffscreen(width_, height_);
    ASSERT_NE(renderer, nullptr);
    root = Node::create();
  }

  void TearDown() override {
    root.reset();
    SpriteFrameCache::instance().removeSpriteFrames();
    TextureCache::instance().removeAllTextures();
    AutoreleasePool::instance().drain();
  }

  /// Draws `root` as one frame over the clear colour.
  void drawFrame() {
    renderer->beginFrame(kClear);
    root->visit(*renderer, AffineTransform::identity());
    renderer->endFrame();
  }

  /// The colour of the pixel at column `x`, row `y` (0 the top row).
  [[nodiscard]] Color3B pixel(int x, int y) const {
    SDL_Surface* surface = renderer->getSurface();
    std::uint32_t value = 0;
    std::memcpy(&value, static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    Color3B c;
    SDL_GetRGB(value, surface->format, &c.r, &c.g, &c.b);
    return c;
  }

  /// The colour of the pixel that holds design point `p`.
  [[nodiscard]] Color3B pixelAt(Vec2 p) const {
    const float scale = renderer->getPixelsPerPoint();
    return pixel(static_cast<int>(std::floor(p.x * scale)),
                 static_cast<int>(std::floor(static_cast<float>(height_) - p.y * scale)));
  }

  /// Writes a `w` x `h` PNG named `name` into the asset folder, texel (x, y)
  /// (y = 0 the top row) coloured by `texel`.
  void writeImage(const std::string& name, int w, int h,
                  const std::function<Color4B(int, int)>& texel) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Color4B c = texel(x, y);
        const std::uint32_t value = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, &value, 4);
      }
    }
    ASSERT_EQ(IMG_SavePNG(surface, (folder.path() / name).string().c_str()), 0);
    SDL_FreeSurface(surface);
  }

  /// Writes a one-colour PNG.
  void writeSolidImage(const std::string& name, int w, int h, Color4B color) const {
    writeImage(name, w, h, [color](int, int) { return color; });
  }

  TempFolder folder;
  std::unique_ptr<SdlRenderer> renderer;
  RefPtr<Node> root;

private:
  int width_;
  int height_;
};

/// Channels equal within `tolerance`.
inline ::testing::AssertionResult colorNear(Color3B actual, Color3B expected, int tolerance = 0) {
  const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
  if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "colour (" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b} << "), expected ("
         << int{expected.r} << ", " << int{expected.g} << ", " << int{expected.b} << ") within " << tolerance;
}

}  // namespace engine::test
