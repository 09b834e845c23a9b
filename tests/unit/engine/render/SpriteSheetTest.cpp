/*
 * Follows a sprite sheet from property-list text to cached frames. Braced number strings are
 * parsed first, then whole documents are read into sheets, and last the cache joins a sheet with
 * its texture. Two small builders assemble the input, so a test spells out only the entries it is
 * about. The reader tests work on strings alone, while the cache tests write real files into the
 * fixture's folder and go through the shared cache instances.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheetReader.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace engine {
namespace {

/// A frame list in the packers' property-list format; `frames` are the
/// entries of the frames dictionary.
std::string frameList(const std::string& frames, const std::string& texture = "sheet.png") {
  // The raw string is cut where the arguments go in. Nothing is escaped, so arguments must already
  // be valid XML: a bare & or < in a name would break the document.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>)" +
         frames + R"(</dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>)" +
         texture + R"(</string>
    <key>size</key><string>{64,32}</string>
  </dict>
</dict>
</plist>
)";
}

// Offset and rotation are fixed here, so a test that needs either to differ writes its entry by
// hand. `extra` goes in as it stands and must hold complete key and value elements.
std::string frameEntry(const std::string& name, const std::string& rect, const std::string& extra = "") {
  return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
         "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>" + extra + "</dict>";
}

TEST(BracedNumbers, ParseOnlyTheExpectedCountOfFiniteNumbers) {
  struct Case {
    const char* text;
    std::size_t count;
    std::optional<std::vector<float>> expected;
  };
  // The count must match exactly in both directions: {12,34} parses for 2 but not for 4, and four
  // numbers do not parse for 2. Spaces, signs and exponents are accepted, so 1e1 reads as 10,
  // while inf and nan are refused although common float parsers take them.
  const Case cases[] = {
      {"{{2,4},{128,64}}", 4, std::vector<float>{2, 4, 128, 64}},
      {"{ {0.5, -3}, {1e1, 7} }", 4, std::vector<float>{0.5f, -3, 10, 7}},
      {"{12,34}", 2, std::vector<float>{12, 34}},
      {"{12,34}", 4, std::nullopt},
      {"{{1,2},{3,4}}", 2, std::nullopt},
      {"{1,x}", 2, std::nullopt},
      {"{1,inf}", 2, std::nullopt},
      {"{1,nan}", 2, std::nullopt},
      {"", 2, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseBracedNumbers(c.text, c.count), c.expected);
  }
}

TEST(SpriteSheetReader, ReadsFramesInsetsAndMetadata) {
  const std::string text =
      frameList(frameEntry("plain.png", "{{2,2},{20,10}}", "<key>sourceSize</key><string>{24,12}</string>") +
                "<key>trim.png</key><dict><key>frame</key><string>{{30,2},{8,8}}</string><key>offset</key>"
                "<string>{1,-2}</string><key>rotated</key><false/><key>sourceSize</key><string>{12,14}</"
                "string></dict>" +
                frameEntry("box.png", "{{2,14},{30,15}}",
                           "<key>sourceSize</key><string>{30,15}</string><key>capInsets</"
                           "key><string>{{5,4},{20,7}}</string>"));
  const auto sheet = readSpriteSheet(text, "test.plist");
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->frames.size(), 3u);
  EXPECT_EQ(sheet->textureFileName, "sheet.png");
  EXPECT_EQ(sheet->size, (Size{64, 32}));

  // Frames are looked up by index, so the reader must keep document order; sorted by name, box.png
  // would come first.
  const SheetFrame& plain = sheet->frames[0];
  EXPECT_EQ(plain.name, "plain.png");
  EXPECT_EQ(plain.rect, (Rect{2, 2, 20, 10}));
  EXPECT_EQ(plain.sourceSize, (Size{24, 12}));
  EXPECT_EQ(plain.offset, (Vec2{0, 0}));
  EXPECT_FALSE(plain.capInsets);

  EXPECT_EQ(sheet->frames[1].offset, (Vec2{1, -2}));
  EXPECT_EQ(sheet->frames[1].sourceSize, (Size{12, 14}));
  EXPECT_EQ(sheet->frames[2].capInsets, (Rect{5, 4, 20, 7}));
}

TEST(SpriteSheetReader, LeavesOutFramesItCannotShow) {
  // Each bad entry fails for a reason of its own: two numbers where a rectangle needs four, a
  // negative width, rotation, a string in place of the dictionary, a negative inset width. A bad
  // entry costs only itself, and the document as a whole still reads.
  const std::string text = frameList(
      frameEntry("good.png", "{{0,0},{4,4}}") + frameEntry("norect.png", "{0,0}") +
      frameEntry("negative.png", "{{0,0},{-4,4}}") +
      "<key>turned.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>rotated</key><true/></"
      "dict>" +
      "<key>nodict.png</key><string>{{0,0},{4,4}}</string>" +
      frameEntry("badinsets.png", "{{0,0},{4,4}}", "<key>capInsets</key><string>{{0,0},{-1,2}}</string>"));
  const auto sheet = readSpriteSheet(text, "test.plist");
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->frames.size(), 1u);
  EXPECT_EQ(sheet->frames[0].name, "good.png");
  EXPECT_EQ(sheet->frames[0].sourceSize, (Size{4, 4}));  // no sourceSize: the frame's own
}

TEST(SpriteSheetReader, RejectsDocumentsWithoutAFrameList) {
  // In turn: XML that breaks off, text that is no XML, a dictionary without the frames key, and a
  // root that is not a dictionary.
  for (const std::string& text : {std::string("<plist><dict><key>frames</key>"), std::string("not xml"),
                                  std::string("<plist><dict><key>metadata</key><dict/></dict></plist>"),
                                  std::string("<plist><array/></plist>")}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(readSpriteSheet(text, "bad.plist"));
  }
}

TEST(SpriteSheetReader, RefusesNestingDeeperThanAFrameListNeeds) {
  // The arrays are all closed again, so the text is well formed. A value that is not a dictionary
  // only costs its own frame, as nodict.png shows above; here the depth makes the whole document
  // fail.
  std::string text = "<plist><dict><key>frames</key><dict><key>a</key>";
  for (int i = 0; i < 1000; ++i) text += "<array>";
  for (int i = 0; i < 1000; ++i) text += "</array>";
  text += "</dict></dict></plist>";
  EXPECT_FALSE(readSpriteSheet(text, "deep.plist"));
}

class SpriteFrameCacheTest : public test::RenderFixture {};

TEST_F(SpriteFrameCacheTest, AddsTheFramesOfASheetAsPiecesOfItsTexture) {
  writeSolidImage("sheet.png", 64, 32, Color4B{255, 255, 255, 255});
  // outside.png ends at x = 60 + 8 = 68, past the 64 texels of the image, so it is left out while
  // the call still succeeds. b.png ends at 60 and 30 and just fits.
  folder.write("sheet.plist", frameList(frameEntry("a.png", "{{2,2},{20,10}}",
                                                   "<key>sourceSize</key><string>{24,12}</string>") +
                                        frameEntry("b.png", "{{30,3},{30,27}}",
                                                   "<key>capInsets</key><string>{{5,4},{20,7}}</string>") +
                                        frameEntry("outside.png", "{{60,2},{8,8}}")));
  SpriteFrameCache& cache = SpriteFrameCache::instance();
  ASSERT_TRUE(cache.addSpriteFramesWithFile("sheet.plist", "sheet.png"));

  SpriteFrame* a = cache.getSpriteFrameByName("a.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getTexture(), TextureCache::instance().getTextureForKey("sheet.png"));
  EXPECT_EQ(a->getRect(), (Rect{2, 2, 20, 10}));
  EXPECT_EQ(a->getOriginalSize(), (Size{24, 12}));
  // a.png names no insets, so they default to a third of its 20 x 10 rectangle, not of the 24 x 12
  // source size.
  EXPECT_EQ(a->getCapInsets(), (Rect{20.0f / 3, 10.0f / 3, 20.0f / 3, 10.0f / 3}));  // the centre third
  // Texture coordinates are the rectangle's edges over the texture size, with no vertical flip:
  // the right edge is (2 + 20) / 64 and the lower one (2 + 10) / 32.
  const TexRect uv = a->getTexRect();
  EXPECT_FLOAT_EQ(uv.u0, 2.0f / 64);
  EXPECT_FLOAT_EQ(uv.v0, 2.0f / 32);
  EXPECT_FLOAT_EQ(uv.u1, 22.0f / 64);
  EXPECT_FLOAT_EQ(uv.v1, 12.0f / 32);

  SpriteFrame* b = cache.getSpriteFrameByName("b.png");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getCapInsets(), (Rect{5, 4, 20, 7}));

  EXPECT_EQ(cache.getSpriteFrameByName("outside.png"), nullptr);
  EXPECT_EQ(cache.getSpriteFrameByName("missing.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, MissingListsAndTexturesAddNothing) {
  folder.write("sheet.plist", frameList(frameEntry("a.png", "{{0,0},{2,2}}")));
  folder.write("broken.plist", "<plist><dict>");
  writeSolidImage("sheet.png", 4, 4, Color4B{});
  SpriteFrameCache& cache = SpriteFrameCache::instance();
  EXPECT_FALSE(cache.addSpriteFramesWithFile("missing.plist", "sheet.png"));
  EXPECT_FALSE(cache.addSpriteFramesWithFile("broken.plist", "sheet.png"));
  // This list is valid and names sheet.png, which exists, so the failure shows that the texture
  // passed by the caller decides. The frames must not be stored before the texture is known to
  // load.
  EXPECT_FALSE(cache.addSpriteFramesWithFile("sheet.plist", "missing.png"));
  EXPECT_EQ(cache.getSpriteFrameByName("a.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, TrimmedFramesSitAtTheirOffsetInTheUntrimmedBox) {
  writeSolidImage("t.png", 16, 16, Color4B{});
  // The offset counts from the centred position: with a zero offset the 8 x 6 picture would sit at
  // (2, 4) in its 12 x 14 box.
  RefPtr<SpriteFrame> frame = SpriteFrame::create(TextureCache::instance().addImage("t.png"),
                                                  Rect{0, 0, 8, 6}, Vec2{1, -2}, Size{12, 14});
  EXPECT_EQ(frame->getImageArea(), (Rect{3, 2, 8, 6}));  // (12 - 8) / 2 + 1, (14 - 6) / 2 - 2
}

}  // namespace
}  // namespace engine
