/*
 * Checks a text label against two references: the same font opened directly through SDL_ttf, which
 * gives the expected sizes, and the pixels of a rendered frame, which show where the ink and its
 * colours land. A test that looks at pixels adds the label to the fixture's root and calls
 * drawFrame before it reads any of them. Frame rows count from the top while node positions count
 * from the bottom, so vertical checks turn a box's y into row 640 - y. A second fixture renders at
 * two pixels a point to show that content sizes stay in points.
 */
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Label.h"
#include "tests/unit/engine/render/RenderFixture.h"

namespace engine {
namespace {

using test::colorNear;
using test::kTestFont;

/// The test font opened directly with SDL_ttf at `size` pixels.
class DirectFont {
public:
  // SDL_ttf counts its initialisations, so it is started here only if nothing has done so yet. A
  // font that fails to open leaves font_ null; check isOpen before relying on the measurements.
  explicit DirectFont(int size) {
    if (TTF_WasInit() == 0) TTF_Init();
    font_ = TTF_OpenFont((std::string(YULOX_ASSETS_DIR) + "/" + kTestFont).c_str(), size);
  }
  ~DirectFont() {
    if (font_ != nullptr) TTF_CloseFont(font_);
  }
  // Not copyable: two copies would close the same TTF_Font twice.
  DirectFont(const DirectFont&) = delete;
  DirectFont& operator=(const DirectFont&) = delete;

  // Measures a single line. TTF_SizeUTF8 does not break at a newline, so callers measure the lines
  // of a text separately.
  [[nodiscard]] Size measure(const std::string& line) const {
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font_, line.c_str(), &w, &h);
    return Size{static_cast<float>(w), static_cast<float>(h)};
  }
  // Distance from one line to the next. A text of n lines is height() + (n - 1) * lineSkip() high,
  // which is the sum the multi-line test expects.
  [[nodiscard]] float lineSkip() const { return static_cast<float>(TTF_FontLineSkip(font_)); }
  [[nodiscard]] float height() const { return static_cast<float>(TTF_FontHeight(font_)); }
  [[nodiscard]] bool isOpen() const { return font_ != nullptr; }

private:
  TTF_Font* font_ = nullptr;
};

class LabelTest : public test::RenderFixture {
protected:
  /// The smallest rectangle of pixels that differ from the clear colour:
  /// {minX, minY, maxX, maxY}, or all -1 when there are none.
  [[nodiscard]] std::array<int, 4> inkBounds() const {
    std::array<int, 4> bounds{-1, -1, -1, -1};
    for (int y = 0; y < 640; ++y) {
      for (int x = 0; x < 960; ++x) {
        if (pixel(x, y) == kClear) continue;
        // The first inked pixel sets all four bounds. Without this step std::min would keep the -1
        // markers as the left and top edge.
        if (bounds[0] < 0) bounds = {x, y, x, y};
        // Both corners are inclusive, so a single inked pixel gives equal minimum and maximum.
        bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x),
                  std::max(bounds[3], y)};
      }
    }
    return bounds;
  }
};

TEST_F(LabelTest, SizeIsTheFontsMeasurementAtThePointSize) {
  struct Case {
    const char* text;
    float pointSize;  // truncated by the label
    int fontSize;
  };
  // 61.9 must give the size of a 61 font: the fraction is dropped, not rounded up to 62.
  const Case cases[] = {
      {"Loading...", 72, 72}, {"GAME OVER", 61.9f, 61}, {"a", 13, 13}, {"ruzezor termination", 90, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Label* label = Label::createWithTTF(c.text, kTestFont, c.pointSize);
    ASSERT_NE(label, nullptr);
    DirectFont font(c.fontSize);
    ASSERT_TRUE(font.isOpen());
    EXPECT_EQ(label->getFontSize(), c.fontSize);
    EXPECT_EQ(label->getContentSize(), font.measure(c.text));
    EXPECT_EQ(label->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
  }
}

TEST_F(LabelTest, LinesAreMeasuredOneByOne) {
  Label* label = Label::createWithTTF("    Continue\n(short video)", kTestFont, 50);
  ASSERT_NE(label, nullptr);
  DirectFont font(50);
  // The leading spaces count towards the first line's width, so they go into the measurement too.
  const float widest = std::max(font.measure("    Continue").width, font.measure("(short video)").width);
  EXPECT_EQ(label->getContentSize(), (Size{widest, font.height() + font.lineSkip()}));

  // A new string has to be measured again: three lines add two line skips to the first line's
  // height.
  label->setString("one\ntwo\nthree");
  EXPECT_EQ(label->getContentSize().height, font.height() + 2 * font.lineSkip());
  label->setString("Continue");
  EXPECT_EQ(label->getContentSize(), font.measure("Continue"));
  EXPECT_EQ(label->getString(), "Continue");
}

TEST_F(LabelTest, TextIsTintedCleanlyOverTheBackground) {
  Label* label = Label::createWithTTF("Wave", kTestFont, 120);
  label->setPosition(480, 320);
  label->setColor(Color3B{255, 200, 0});
  root->addChild(label);
  drawFrame();
  // Every pixel is a blend of the text colour and the clear colour (give or
  // take SDL's rounding): no dark or foreign fringe, and the strokes are
  // fully coloured somewhere.
  bool solid = false;
  for (int y = 0; y < 640; ++y) {
    for (int x = 0; x < 960; ++x) {
      const Color3B c = pixel(x, y);
      solid = solid || c == Color3B{255, 200, 0};
      // From the clear colour towards (255, 200, 0) red and green can only rise and blue can only
      // fall. A dark fringe would show as red or green below the clear colour. The ASSERT forms
      // stop at the first bad pixel instead of reporting thousands.
      ASSERT_GE(c.r, kClear.r - 1);
      ASSERT_GE(c.g, kClear.g - 1);
      ASSERT_LE(c.b, kClear.b + 1);
    }
  }
  EXPECT_TRUE(solid);
}

TEST_F(LabelTest, InkStaysInsideTheContentBox) {
  Label* label = Label::createWithTTF("Hello", kTestFont, 100);
  label->setPosition(480, 320);
  root->addChild(label);
  drawFrame();
  const auto ink = inkBounds();
  // Guards the comparisons below: a blank frame gives -1 for all bounds, which says nothing about
  // the box.
  ASSERT_GE(ink[0], 0);
  const Rect box = label->getBoundingBox();
  EXPECT_GE(ink[0], static_cast<int>(box.minX()) - 1);
  EXPECT_LE(ink[2], static_cast<int>(box.maxX()) + 1);
  // The box's top edge is its smallest row: a maxY of 390 is row 250. One pixel of slack on each
  // side absorbs the truncation to int.
  EXPECT_GE(ink[1], 640 - static_cast<int>(box.maxY()) - 1);
  EXPECT_LE(ink[3], 640 - static_cast<int>(box.minY()) + 1);
  // Staying inside is not enough, as a speck would pass; the ink also has to span more than 80% of
  // the box.
  EXPECT_GT(ink[2] - ink[0], static_cast<int>(box.size.width * 0.8f));
}

TEST_F(LabelTest, ColourChangesShowWithoutChangingTheSize) {
  Label* label = Label::createWithTTF("MMMM", kTestFont, 140);
  label->setPosition(480, 320);
  root->addChild(label);
  const Size size = label->getContentSize();
  const Color4B colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}};
  for (const Color4B color : colors) {
    label->setTextColor(color);
    drawFrame();
    bool found = false;
    // Looks along the label's middle row for one fully coloured pixel. In the second round a
    // picture still drawn in red would yield no green, so the change has to reach the frame.
    for (int x = 0; x < 960 && !found; ++x) found = pixel(x, 320) == color.rgb();
    EXPECT_TRUE(found);
    EXPECT_EQ(label->getContentSize(), size);
  }
}

TEST_F(LabelTest, ATextWiderThanItsMaximumShrinksAsAWholeAndNeverSpillsOut) {
  Label* label = Label::createWithTTF("Succeed by shooting at the middle", kTestFont, 72);
  label->setPosition(480, 320);
  root->addChild(label);
  const Size natural = label->getContentSize();
  // The rest of the test needs a text that is wider than the limit to begin with.
  ASSERT_GT(natural.width, 600.0f);
  label->setMaxWidth(600.0f);
  EXPECT_EQ(label->getTextSize(), natural);
  EXPECT_FLOAT_EQ(label->getContentSize().width, 600.0f);
  // The scale is limit over natural width, applied to both axes: a natural width of 800 would give
  // 0.75 and three quarters of the height. getTextSize keeps the unscaled size.
  EXPECT_FLOAT_EQ(label->getFitScale(), 600.0f / natural.width);
  EXPECT_FLOAT_EQ(label->getContentSize().height, natural.height * label->getFitScale());
  drawFrame();
  const auto ink = inkBounds();
  ASSERT_GE(ink[0], 0);
  const Rect box = label->getBoundingBox();
  EXPECT_GE(ink[0], static_cast<int>(box.minX()) - 1);
  EXPECT_LE(ink[2], static_cast<int>(box.maxX()) + 1);
  EXPECT_GT(ink[2] - ink[0], 540) << "shrunk, not cut: the ink spans the box";

  // The limit stays: a short text keeps its own size, a long one shrinks again.
  label->setString("Tap");
  // The limit shrinks but does not enlarge: a text narrower than 600 stays at scale 1.
  EXPECT_FLOAT_EQ(label->getFitScale(), 1.0f);
  EXPECT_EQ(label->getContentSize(), label->getTextSize());
  label->setString("Destroy all shells to advance, every one");
  EXPECT_FLOAT_EQ(label->getContentSize().width, 600.0f);
  // A maximum of zero means no limit, so the long text returns to its natural size.
  label->setMaxWidth(0.0f);
  EXPECT_EQ(label->getContentSize(), label->getTextSize());
}

TEST_F(LabelTest, AnOutlineRingsTheGlyphsInItsOwnColourUnderTheText) {
  Label* label = Label::createWithTTF("OHO", kTestFont, 120);
  label->setPosition(480, 320);
  label->setColor(Color3B{255, 255, 255});
  root->addChild(label);
  const Size size = label->getContentSize();
  label->setOutline(Color3B{255, 0, 0}, 3.0f);
  // The outline lies outside the measured text and must not change the layout.
  EXPECT_EQ(label->getContentSize(), size);
  drawFrame();
  // Along the middle row: clear colour, then the red outline, then the white
  // stroke of the "O", in that order from the left.
  int firstOutline = -1;
  int firstWhite = -1;
  for (int x = 0; x < 960; ++x) {
    const Color3B c = pixel(x, 320);
    if (firstOutline < 0 && c == Color3B{255, 0, 0}) firstOutline = x;
    if (firstWhite < 0 && c == Color3B{255, 255, 255}) firstWhite = x;
  }
  ASSERT_GE(firstOutline, 0);
  ASSERT_GE(firstWhite, 0);
  EXPECT_LT(firstOutline, firstWhite);
  // The outline is 3 wide; the rest of the allowance is for blended pixels between pure red and
  // pure white.
  EXPECT_LE(firstWhite - firstOutline, 5);
  EXPECT_EQ(pixel(5, 320), kClear);
}

class LabelScaleTest : public test::RenderFixture {
protected:
  // Twice 960 x 640 each way, so the design point (480, 320) is still the centre, at pixel (960,
  // 640).
  LabelScaleTest() : RenderFixture(1920, 1280) {}
};

TEST_F(LabelScaleTest, TextIsRasterisedAtThePixelScale) {
  Label* label = Label::createWithTTF("IIII IIII", kTestFont, 60);
  label->setPosition(480, 320);
  root->addChild(label);
  drawFrame();
  // At two pixels a point the strokes are drawn from a 120-pixel font: the
  // ink is twice as wide in pixels as the text is in points.
  int minX = 1920;
  int maxX = -1;
  for (int x = 0; x < 1920; ++x) {
    // These rows surround the middle row, 640, with ample room for one line of a 120-pixel font.
    for (int y = 500; y < 780; ++y) {
      if (pixel(x, y) == kClear) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  }
  DirectFont big(120);
  const float expected = big.measure("IIII IIII").width;
  // The tolerance covers the blank space beside the outer glyphs, which the measured width
  // includes and the ink does not.
  EXPECT_NEAR(static_cast<float>(maxX - minX), expected, expected * 0.1f);
  EXPECT_NEAR(label->getContentSize().width * 2.0f, expected, expected * 0.1f);
}

TEST_F(LabelTest, AMissingFontGivesAnEmptyLabel) {
  Label* label = Label::createWithTTF("text", "fonts/missing.ttf", 40);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getContentSize(), (Size{0, 0}));
  // The empty label is still added and drawn, to show that a frame can be rendered with it and
  // that it leaves no ink.
  root->addChild(label);
  drawFrame();
  EXPECT_EQ(inkBounds()[0], -1);
}

TEST_F(LabelTest, AMissingFontIsReportedOnceWhateverTheSizesAsked) {
  ::testing::internal::CaptureStderr();
  // Covers a repeated size as well as new ones. The font's name differs from the one in the test
  // above, so a report made there cannot affect this result.
  for (const float size : {30.0f, 40.0f, 40.0f, 72.0f}) {
    EXPECT_NE(Label::createWithTTF("text", "fonts/absent.ttf", size), nullptr);
  }
  // The whole output is compared, so a second report would fail as surely as a missing one.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "render: font 'fonts/absent.ttf' not found\n");
}

}  // namespace
}  // namespace engine
