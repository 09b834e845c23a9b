/*
 * Checks how image files and surfaces become textures and what is kept about them. The largest
 * part concerns transparent texels, which take the colour of visible neighbours; a slow reference
 * function states that rule, and generated images are compared with it texel by texel. The rest
 * covers the cache, which hands out one texture per name, and the filter and pixel format
 * settings. The default pixel format is shared by the whole process, so a test that changes it
 * must put it back.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace engine {
namespace {

class TextureTest : public test::RenderFixture {};

TEST_F(TextureTest, TransparentTexelsTakeTheColourOfTheirVisibleNeighbours) {
  // One opaque orange texel at (1, 1) in a 5 x 5 transparent black image.
  writeImage("dot.png", 5, 5, [](int x, int y) {
    return x == 1 && y == 1 ? Color4B{250, 120, 10, 255} : Color4B{0, 0, 0, 0};
  });
  Texture* texture = TextureCache::instance().addImage("dot.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixel(1, 1), (Color4B{250, 120, 10, 255}));
  // Only the colour changes and alpha stays 0, so nothing new shows. Linear filtering mixes
  // neighbouring texels, and without this it would blend black into the edge of the dot.
  EXPECT_EQ(texture->getPixel(0, 0), (Color4B{250, 120, 10, 0}));
  EXPECT_EQ(texture->getPixel(2, 2), (Color4B{250, 120, 10, 0}));
  EXPECT_EQ(texture->getPixel(4, 4), (Color4B{0, 0, 0, 0}));  // no visible neighbour
}

// The plain rule, texel by texel: a transparent texel takes the mean colour
// (rounded down) of the visible texels among its eight neighbours.
Color4B expectedBleed(SDL_Surface* image, int x, int y) {
  const auto at = [image](int tx, int ty) {
    // Rows are stepped by pitch, since a surface may pad them beyond w * 4 bytes. The RGBA32
    // format keeps the bytes in this order on any byte order of the machine.
    const auto* texel = static_cast<const std::uint8_t*>(image->pixels) + ty * image->pitch + tx * 4;
    return Color4B{texel[0], texel[1], texel[2], texel[3]};
  };
  if (at(x, y).a != 0) return at(x, y);
  int r = 0, g = 0, b = 0, count = 0;
  for (int ny = y - 1; ny <= y + 1; ++ny) {
    for (int nx = x - 1; nx <= x + 1; ++nx) {
      // The bounds checks must come before at(), which does none itself. The texel in the middle
      // needs no exception: it is transparent here and drops out by its own alpha.
      if (nx < 0 || ny < 0 || nx >= image->w || ny >= image->h || at(nx, ny).a == 0) continue;
      r += at(nx, ny).r;
      g += at(nx, ny).g;
      b += at(nx, ny).b;
      ++count;
    }
  }
  // Without a visible neighbour the texel keeps its own colour, and the division below never sees
  // a zero count.
  if (count == 0) return at(x, y);
  return Color4B{static_cast<std::uint8_t>(r / count), static_cast<std::uint8_t>(g / count),
                 static_cast<std::uint8_t>(b / count), 0};
}

TEST_F(TextureTest, BleedMatchesTheNeighbourRuleOnEveryTexel) {
  struct Case {
    int w, h;
    int visibleOneIn;  // about one texel in this many is visible
  };
  // Sparse and dense images, one-texel-wide and -high ones, visible texels on
  // every border, and transparent texels that carry a colour of their own.
  for (const Case c : {Case{1, 1, 1}, Case{1, 9, 2}, Case{9, 1, 2}, Case{17, 13, 3}, Case{64, 40, 40},
                       Case{33, 70, 7}, Case{128, 3, 2}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " 1/" << c.visibleOneIn);
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(image, nullptr);
    // The seed depends only on the size, so a failing case fails the same way on every run; 1 x 1
    // starts from 12345 + 32 = 12377.
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(c.w * 31 + c.h);
    for (int y = 0; y < c.h; ++y) {
      auto* row = static_cast<std::uint8_t*>(image->pixels) + y * image->pitch;
      for (int x = 0; x < c.w; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const bool shown = (seed >> 8) % static_cast<std::uint32_t>(c.visibleOneIn) == 0;
        // Hidden texels get colours too, so an average that wrongly included them would differ
        // from the expected one.
        for (int channel = 0; channel < 3; ++channel)
          row[x * 4 + channel] = static_cast<std::uint8_t>(seed >> (8 * channel));
        // The remainder is 0 to 254, so a shown texel has alpha 1 to 255 and can never turn out
        // transparent by chance.
        row[x * 4 + 3] = shown ? static_cast<std::uint8_t>(1 + (seed >> 24) % 255) : 0;
      }
    }
    // The copy is taken before the surface is handed over. After that call the test neither reads
    // nor frees `image`; the expected values come from the copy alone.
    SDL_Surface* original = SDL_DuplicateSurface(image);
    ASSERT_NE(original, nullptr);
    RefPtr<Texture> texture = Texture::createFromSurface(image);
    ASSERT_TRUE(texture);
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        ASSERT_EQ(texture->getPixel(x, y), expectedBleed(original, x, y)) << "texel " << x << ", " << y;
      }
    }
    SDL_FreeSurface(original);
  }
}

TEST_F(TextureTest, CacheLoadsAnImageOnceAndRetriesMissingOnes) {
  writeSolidImage("one.png", 3, 2, Color4B{1, 2, 3, 255});
  TextureCache& cache = TextureCache::instance();
  Texture* first = cache.addImage("one.png");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.addImage("one.png"), first);
  EXPECT_EQ(cache.getTextureForKey("one.png"), first);
  EXPECT_EQ(first->getPixelsWide(), 3);
  EXPECT_EQ(first->getPixelsHigh(), 2);
  EXPECT_EQ(first->getContentSize(), (Size{3, 2}));

  // A failed load must not be remembered: the same name gives a texture once the file exists.
  EXPECT_EQ(cache.addImage("later.png"), nullptr);
  writeSolidImage("later.png", 1, 1, Color4B{});
  EXPECT_NE(cache.addImage("later.png"), nullptr);
}

TEST_F(TextureTest, UnreadableImagesGiveNoTexture) {
  folder.write("broken.png", "not a png");
  EXPECT_EQ(TextureCache::instance().addImage("broken.png"), nullptr);
  EXPECT_EQ(TextureCache::instance().addImage("../broken.png"), nullptr);
}

TEST_F(TextureTest, FilterIsLinearUntilChanged) {
  writeSolidImage("f.png", 2, 2, Color4B{});
  Texture* texture = TextureCache::instance().addImage("f.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getFilter(), TextureFilter::Linear);
  texture->setFilter(TextureFilter::Nearest);
  EXPECT_EQ(texture->getFilter(), TextureFilter::Nearest);
}

TEST_F(TextureTest, DefaultPixelFormatAppliesToTexturesMadeLater) {
  writeSolidImage("c.png", 2, 2, Color4B{0x37, 0x80, 0xff, 0xff});
  ASSERT_EQ(Texture::getDefaultAlphaPixelFormat(), PixelFormat::RGBA8888);
  // The format is read when a texture is made. The default is put back straight after the first
  // texture, before an assertion could leave the test and pass the coarse format on to others.
  Texture::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
  // The cache is bypassed, as it would return the first texture again for the same name.
  RefPtr<Texture> coarse = Texture::createFromFile((folder.path() / "c.png").string());
  Texture::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
  RefPtr<Texture> full = Texture::createFromFile((folder.path() / "c.png").string());
  ASSERT_TRUE(coarse && full);
  EXPECT_EQ(coarse->getPixelFormat(), PixelFormat::RGBA4444);
  // Four bits a channel keep 0x37 as 3 and 0x80 as 8; reading back multiplies by 17, which gives
  // 0x33 and 0x88.
  EXPECT_EQ(coarse->getPixel(0, 0), (Color4B{0x33, 0x88, 0xff, 0xff}));
  EXPECT_EQ(full->getPixelFormat(), PixelFormat::RGBA8888);
  EXPECT_EQ(full->getPixel(0, 0), (Color4B{0x37, 0x80, 0xff, 0xff}));
}

}  // namespace
}  // namespace engine
