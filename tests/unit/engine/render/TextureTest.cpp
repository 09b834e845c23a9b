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
  EXPECT_EQ(texture->getPixel(0, 0), (Color4B{250, 120, 10, 0}));
  EXPECT_EQ(texture->getPixel(2, 2), (Color4B{250, 120, 10, 0}));
  EXPECT_EQ(texture->getPixel(4, 4), (Color4B{0, 0, 0, 0}));  // no visible neighbour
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
  Texture::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
  RefPtr<Texture> coarse = Texture::createFromFile((folder.path() / "c.png").string());
  Texture::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
  RefPtr<Texture> full = Texture::createFromFile((folder.path() / "c.png").string());
  ASSERT_TRUE(coarse && full);
  EXPECT_EQ(coarse->getPixelFormat(), PixelFormat::RGBA4444);
  EXPECT_EQ(coarse->getPixel(0, 0), (Color4B{0x33, 0x88, 0xff, 0xff}));
  EXPECT_EQ(full->getPixelFormat(), PixelFormat::RGBA8888);
  EXPECT_EQ(full->getPixel(0, 0), (Color4B{0x37, 0x80, 0xff, 0xff}));
}

}  // namespace
}  // namespace engine
