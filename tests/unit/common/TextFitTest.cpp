/*
 * Checks the helpers that keep text legible: the contrast ratio of two colours, the outline added
 * when that ratio is too low, and the scaling that fits labels into a row or a box. The labels use
 * the real game font, so expected sizes are derived from each label's measured natural size and
 * not written down as numbers. Labels are autoreleased, and the fixture drains the pool when a
 * test ends.
 */
#include <gtest/gtest.h>

#include "common/Screen.h"
#include "common/TextFit.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"

namespace {

using engine::Color3B;

class TextFitTest : public ::testing::Test {
protected:
  // Has to come before label(), which loads the font through these search paths.
  TextFitTest() { engine::FileUtils::instance().setSearchPaths({YULOX_ASSETS_DIR}); }
  ~TextFitTest() override { engine::AutoreleasePool::instance().drain(); }
  TextFitTest(const TextFitTest&) = delete;
  TextFitTest& operator=(const TextFitTest&) = delete;

  static engine::Label* label(const char* text, float size) {
    return engine::Label::createWithTTF(text, kGameFont, size);
  }
};

TEST_F(TextFitTest, ContrastRatiosAreThoseOfWcag) {
  // The ratio is the lighter luminance plus 0.05 over the darker plus 0.05: 1.05 / 0.05 = 21 for
  // white and black, and 1 for equal colours.
  EXPECT_NEAR(contrastRatio(Color3B::black(), Color3B::white()), 21.0, 1e-9);
  EXPECT_NEAR(contrastRatio(Color3B{120, 120, 120}, Color3B{120, 120, 120}), 1.0, 1e-9);
  // White on the light band of the first scheme: the pair that read 1.35:1.
  EXPECT_NEAR(contrastRatio(Color3B::white(), Color3B{224, 222, 212}), 1.35, 0.01);
  // Swapping the arguments changes nothing, so callers need not know which colour is lighter.
  EXPECT_DOUBLE_EQ(contrastRatio(Color3B{3, 176, 196}, Color3B{85, 83, 78}),
                   contrastRatio(Color3B{85, 83, 78}, Color3B{3, 176, 196}));
}

TEST_F(TextFitTest, OnlyTextsBelowThreeToOneGetAnOutlineThatTheirGlyphsReadIn) {
  struct Case {
    const char* name;
    Color3B text;
    Color3B background;
    bool outlined;
    Color3B outline;
  };
  const Case cases[] = {
      {"dark grey on a light band reads as it is", {85, 83, 78}, {224, 222, 212}, false, {}},
      {"white on a light band: black", Color3B::white(), {224, 222, 212}, true, Color3B::black()},
      {"grey on grey: white stands out from both", {112, 119, 130}, {101, 103, 105}, true, Color3B::white()},
      // White would stand out from the background more, but the teal glyphs
      // would not read inside it (2.8:1).
      {"teal on slate: black, the glyphs read in it", {26, 172, 140}, {64, 86, 98}, true, Color3B::black()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Label* text = label("classic 15", 72);
    keepReadable(text, c.text, c.background);
    EXPECT_EQ(text->getOutlineWidth() > 0.0f, c.outlined);
    if (c.outlined) {
      EXPECT_EQ(text->getOutlineColor(), c.outline);
      // The glyphs are seen against their outline, so it needs enough contrast with the text and
      // not just with the background.
      EXPECT_GE(contrastRatio(text->getOutlineColor(), c.text), kMinimumTextContrast);
    }
    // Readable colours later take the outline away again.
    keepReadable(text, Color3B::black(), Color3B::white());
    // The same label is used again, so an outline left from the first call would show up here.
    EXPECT_EQ(text->getOutlineWidth(), 0.0f);
  }
}

TEST_F(TextFitTest, ARowShrinksByOneFactorWordsAndGapsAlike) {
  engine::Label* a = label("Succeed by shooting at the", 90);
  engine::Label* b = label(" middle", 90);
  engine::Label* const row[] = {a, b};
  const float natural = a->getTextSize().width + b->getTextSize().width + 20.0f;
  // A row that already fits would get the factor 1 and prove nothing about shrinking.
  ASSERT_GT(natural, 600.0f);
  const float factor = fitRowToWidth(row, 20.0f, 600.0f);
  EXPECT_NEAR(factor, 600.0f / natural, 1e-5);
  // The gap shrinks with the words. With a natural width of 800 the factor is 0.75: the gap
  // becomes 15 and the words share the other 585.
  EXPECT_NEAR(a->getContentSize().width + b->getContentSize().width + 20.0f * factor, 600.0f, 0.01f);
  EXPECT_FLOAT_EQ(a->getFitScale(), b->getFitScale());

  engine::Label* c = label("Tap", 72);
  engine::Label* const shortRow[] = {c};
  // A row with room to spare is not enlarged; its factor is exactly 1.
  EXPECT_EQ(fitRowToWidth(shortRow, 0.0f, 600.0f), 1.0f);
  EXPECT_EQ(c->getContentSize(), c->getTextSize());
}

TEST_F(TextFitTest, ABoxLimitsTheTextByItsHeightAsWellAsItsWidth) {
  engine::Label* text = label("hardcore", 112);
  const engine::Size natural = text->getTextSize();
  fitToBox(text, 440.0f, natural.height * 0.5f);  // room enough across, half the height
  EXPECT_NEAR(text->getContentSize().height, natural.height * 0.5f, 0.01f);
  EXPECT_NEAR(text->getFitScale(), 0.5f, 1e-4);
  // Each fit starts from the natural size, so the half scale of the call before does not linger.
  // With the height no longer a limit, the width alone decides.
  fitToBox(text, 440.0f, 1000.0f);
  // How wide the word is depends on the font, so both outcomes are allowed for: shrunk to 440, or
  // left at full size.
  EXPECT_EQ(text->getFitScale(), natural.width > 440.0f ? 440.0f / natural.width : 1.0f);
}

}  // namespace
