// Checks the shipped assets as files: the frames the game draws are in the
// sheets at usable sizes, the font measures text, every sound decodes and the
// level and migration files parse.

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// YULOX_ASSETS_DIR must reach the compiler as a string literal. Paths are built by appending "/"
// and a file name.
const std::string kAssets = YULOX_ASSETS_DIR;

// A file that can't be opened gives an empty string, not an error. The callers notice it later:
// expat rejects empty text, and a search in it finds nothing. Binary mode keeps the bytes as they
// are on disk.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// All non-negative integers in text, in order ("{{2,4},{32,32}}" gives 2 4 32 32).
std::vector<int> numbersIn(const std::string& text) {
  // Every character that is not a digit only separates, so a sign is lost and a decimal point
  // splits: "-3" gives 3 and "1.5" gives 1 5. Values are expected to fit an int.
  std::vector<int> numbers;
  int value = 0;
  bool inNumber = false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      value = value * 10 + (c - '0');
      inNumber = true;
    } else if (inNumber) {
      numbers.push_back(value);
      value = 0;
      inNumber = false;
    }
  }
  // A number that runs to the end of the text has no character after it to trigger the push in the
  // loop.
  if (inNumber) {
    numbers.push_back(value);
  }
  return numbers;
}

// -- a SAX parse over expat ----------------------------------------------------

struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
};

// Parses in the constructor and is read-only afterwards. The expat callbacks record each start tag
// with its attributes and each end tag with its text in two flat lists in document order. No tree
// is built, so readers recover nesting from the order of the entries and from dictDepth.
class XmlDocument {
public:
  // Parses the whole text; ok() tells whether expat accepted it.
  explicit XmlDocument(const std::string& text) {
    // The parser lives only as long as the constructor. The explicit encoding takes precedence
    // over one declared in the document.
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                        &XML_ParserFree);
    // Expat hands this pointer back as the first argument of each callback, which is how the
    // static functions reach the object.
    XML_SetUserData(parser.get(), this);
    XML_SetElementHandler(parser.get(), &XmlDocument::onStart, &XmlDocument::onEnd);
    XML_SetCharacterDataHandler(parser.get(), &XmlDocument::onText);
    // The final argument 1 marks the buffer as the whole document, so an element left open or an
    // empty text counts as an error.
    ok_ = XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    if (!ok_) {
      // The message and line must be copied now, because the parser that holds them is freed when
      // the constructor returns.
      error_ = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
               std::to_string(XML_GetCurrentLineNumber(parser.get()));
    }
  }

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // After a failed parse both lists still hold what came before the error, so check ok() before
  // relying on them.
  const std::vector<Element>& starts() const { return starts_; }
  // (element name, its text, number of open "dict" elements around it) at each end tag
  struct End {
    std::string name;
    std::string text;
    int dictDepth;
  };
  const std::vector<End>& ends() const { return ends_; }

private:
  static void onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    auto* doc = static_cast<XmlDocument*>(self);
    Element element{name, {}};
    // Expat passes names and values alternately in one array that ends with a null pointer, hence
    // the step of two.
    for (int i = 0; attributes[i] != nullptr; i += 2) {
      element.attributes.emplace(attributes[i], attributes[i + 1]);
    }
    if (element.name == "dict") {
      ++doc->dictDepth_;
    }
    // Dropping the text here means an end tag reports only the characters since the tag before it.
    // Whitespace between a parent's start and its first child therefore never gets into the
    // child's text.
    doc->text_.clear();
    doc->starts_.push_back(std::move(element));
  }
  static void onEnd(void* self, const XML_Char* name) {
    auto* doc = static_cast<XmlDocument*>(self);
    const std::string element = name;
    if (element == "dict") {
      // Counting down before the entry is stored makes a dict's own end report the depth around
      // it: the root dict ends at depth 0, while a key directly inside it ends at depth 1.
      --doc->dictDepth_;
    }
    doc->ends_.push_back({element, doc->text_, doc->dictDepth_});
    doc->text_.clear();
  }
  static void onText(void* self, const XML_Char* text, int length) {
    // Expat may deliver one run of text in several calls, so the pieces are appended and not
    // assigned.
    static_cast<XmlDocument*>(self)->text_.append(text, static_cast<std::size_t>(length));
  }

  bool ok_ = false;
  std::string error_;
  std::vector<Element> starts_;
  std::vector<End> ends_;
  std::string text_;
  int dictDepth_ = 0;
};

// -- sprite sheets -------------------------------------------------------------

struct FrameRect {
  // In texture pixels, with x and y counted from the top left corner.
  int x = 0, y = 0, w = 0, h = 0;
};

struct Sheet {
  std::string name;
  int width = 0;  // from the frame list's metadata
  int height = 0;
  std::map<std::string, FrameRect> frames;
  // The text exactly as the frame list has it, by frame name; numbersIn takes it apart where it is
  // needed.
  std::map<std::string, std::string> capInsets;
  bool edgesBled = false;               // the metadata's "edgesBled" is true
  // Copies of a Sheet share one surface, and SDL_FreeSurface runs when the last of them goes.
  std::shared_ptr<SDL_Surface> pixels;  // the texture as RGBA32
};

// A property list writes each value after its key, so the walk over the end tags remembers the
// latest key of each level. Key "frames" at depth 1, key "bullet.png" at depth 2 and key "frame"
// at depth 3, followed by the string "{{2,4},{32,32}}", store the rectangle 2, 4, 32, 32 for
// bullet.png. An unreadable list or image records a test failure and returns nullopt.
std::optional<Sheet> loadSheet(const std::string& name) {
  const XmlDocument doc(readFile(kAssets + "/" + name + ".plist"));
  if (!doc.ok()) {
    ADD_FAILURE() << name << ".plist: " << doc.error();
    return std::nullopt;
  }
  Sheet sheet;
  sheet.name = name;
  std::string section;  // key at the top level: "frames" or "metadata"
  std::string frame;    // frame being read
  std::string key;      // key inside a frame or the metadata
  for (const auto& end : doc.ends()) {
    if (end.name == "key") {
      if (end.dictDepth == 1) {
        section = end.text;
      } else if (end.dictDepth == 2 && section == "frames") {
        frame = end.text;
      } else {
        // Takes the keys inside a frame (depth 3) and also those of the metadata, which sit at
        // depth 2 but under another section.
        key = end.text;
      }
    } else if (end.name == "string" && section == "frames" && end.dictDepth == 3) {
      const auto n = numbersIn(end.text);
      // A rectangle that does not have exactly four numbers is not stored, so its frame stays
      // unknown to sheetOf.
      if (key == "frame" && n.size() == 4) {
        sheet.frames[frame] = {n[0], n[1], n[2], n[3]};
      } else if (key == "capInsets") {
        sheet.capInsets[frame] = end.text;
      }
    } else if (end.name == "true" && section == "metadata" && key == "edgesBled") {
      // A boolean is an empty element in a property list. Expat still reports an end tag for it,
      // so it arrives here like the other values.
      sheet.edgesBled = true;
    } else if (end.name == "string" && section == "metadata" && key == "size") {
      const auto n = numbersIn(end.text);
      // Without a usable size both sides stay 0, which the power-of-two test rejects.
      if (n.size() == 2) {
        sheet.width = n[0];
        sheet.height = n[1];
      }
    }
  }
  SDL_Surface* loaded = IMG_Load((kAssets + "/" + name + ".png").c_str());
  if (loaded == nullptr) {
    // ADD_FAILURE is used because the ASSERT macros return without a value and so can't stand in a
    // function that returns one.
    ADD_FAILURE() << name << ".png: " << IMG_GetError();
    return std::nullopt;
  }
  // RGBA32 puts the bytes in the order r, g, b, a on any byte order of the machine; pixelAt
  // depends on this.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  sheet.pixels.reset(rgba, &SDL_FreeSurface);
  return sheet;
}

struct Rgba {
  std::uint8_t r, g, b, a;
};

// Does no bounds check, so x and y must lie inside the surface, which must be RGBA32. Rows are
// found by pitch, since a row may be longer than width * 4 bytes.
Rgba pixelAt(const SDL_Surface& surface, int x, int y) {
  const auto* row =
      static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
  const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// sheetOf searches in this order, so the earlier sheet wins if two hold a frame of the same name.
constexpr std::array<const char*, 3> kSheets = {"sheet_ui", "sheet_ui2", "sheet_particles"};
// Transparent pixels required on each side of a frame.
constexpr int kMargin = 2;

// Loads the sheets once per test suite, since decoding them for each test would be slow. The
// suites derived from it run the same set-up and tear-down again for themselves, one after
// another, on the one static pointer.
class SheetsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
    sheets_ = new std::vector<Sheet>();
    for (const char* name : kSheets) {
      // A sheet that fails to load is left out, so the list can be shorter than kSheets.
      if (auto sheet = loadSheet(name)) {
        sheets_->push_back(std::move(*sheet));
      }
    }
  }
  static void TearDownTestSuite() {
    delete sheets_;
    sheets_ = nullptr;
    IMG_Quit();
  }
  // The sheet holding a frame, or null.
  static const Sheet* sheetOf(const std::string& frame) {
    // The pointer returned points into the shared vector and is valid until the suite is torn
    // down.
    for (const auto& sheet : *sheets_) {
      if (sheet.frames.count(frame) != 0) {
        return &sheet;
      }
    }
    return nullptr;
  }

  static std::vector<Sheet>* sheets_;
};

std::vector<Sheet>* SheetsTest::sheets_ = nullptr;

TEST_F(SheetsTest, EverySheetIsAPowerOfTwoTextureMatchingItsFrameList) {
  // Without this a missing sheet would simply be skipped by the loop below.
  ASSERT_EQ(sheets_->size(), kSheets.size());
  for (const auto& sheet : *sheets_) {
    SCOPED_TRACE(sheet.name);
    EXPECT_EQ(sheet.pixels->w, sheet.width);
    EXPECT_EQ(sheet.pixels->h, sheet.height);
    for (int side : {sheet.width, sheet.height}) {
      EXPECT_GT(side, 0);
      EXPECT_LE(side, 2048);
      // A power of two has a single bit set, so 1024 & 1023 is 0 while 1000 & 999 is 992. Zero
      // would pass as well, which is why the side is first checked to be positive.
      EXPECT_EQ(side & (side - 1), 0) << side << " is not a power of two";
    }
  }
}

// Frames never touch each other or the texture edge, and the margin around each
// is fully transparent, so linear filtering never bleeds a neighbour in.
TEST_F(SheetsTest, FramesKeepATransparentMargin) {
  for (const auto& sheet : *sheets_) {
    for (const auto& [name, r] : sheet.frames) {
      SCOPED_TRACE(sheet.name + " " + name);
      // These four are ASSERTs because the loops below read the margin too: a frame nearer to the
      // edge would make pixelAt read outside the texture. The first one that fails ends the whole
      // test.
      ASSERT_GE(r.x, kMargin);
      ASSERT_GE(r.y, kMargin);
      ASSERT_LE(r.x + r.w + kMargin, sheet.width);
      ASSERT_LE(r.y + r.h + kMargin, sheet.height);
      int opaque = 0;
      for (int y = r.y - kMargin; y < r.y + r.h + kMargin; ++y) {
        for (int x = r.x - kMargin; x < r.x + r.w + kMargin; ++x) {
          const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
          // Any alpha above 0 counts, so even a faint pixel in the margin fails the frame.
          if (!inside && pixelAt(*sheet.pixels, x, y).a != 0) {
            ++opaque;
          }
        }
      }
      EXPECT_EQ(opaque, 0) << "pixels drawn in the margin";
      for (const auto& [other, o] : sheet.frames) {
        if (other != name) {
          // The margins of two frames may not overlap either, so on at least one axis 2 * kMargin
          // = 4 pixels must lie between them. A frame with x 2 and width 32 ends at 34, and a
          // neighbour to its right may start at 38 at the earliest.
          const bool apart = r.x + r.w + kMargin <= o.x - kMargin || o.x + o.w + kMargin <= r.x - kMargin ||
                             r.y + r.h + kMargin <= o.y - kMargin || o.y + o.h + kMargin <= r.y - kMargin;
          EXPECT_TRUE(apart) << "too close to " << other;
        }
      }
    }
  }
}

// The engine leaves the colour bleed of sheets whose frame list says
// "edgesBled" to their maker: every fully transparent texel next to a visible
// one must hold the mean colour (rounded down) of its visible neighbours.
TEST_F(SheetsTest, TransparentEdgeTexelsCarryTheirNeighboursColour) {
  for (const auto& sheet : *sheets_) {
    SCOPED_TRACE(sheet.name);
    EXPECT_TRUE(sheet.edgesBled);
    const SDL_Surface& pixels = *sheet.pixels;
    int edges = 0;
    int wrong = 0;
    for (int y = 0; y < pixels.h; ++y) {
      for (int x = 0; x < pixels.w; ++x) {
        if (pixelAt(pixels, x, y).a != 0) continue;
        int r = 0, g = 0, b = 0, count = 0;
        // The 3 x 3 block around the texel, cut off at the texture's edges. The texel itself is in
        // it but is transparent, so the alpha check skips it.
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, pixels.h - 1); ++ny) {
          for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, pixels.w - 1); ++nx) {
            const Rgba n = pixelAt(pixels, nx, ny);
            if (n.a == 0) continue;
            r += n.r;
            g += n.g;
            b += n.b;
            ++count;
          }
        }
        // A texel with no visible neighbour may have any colour, and the mean below would divide
        // by zero.
        if (count == 0) continue;
        ++edges;
        const Rgba texel = pixelAt(pixels, x, y);
        // The mean is not weighted by alpha, and integer division rounds it down: reds of 255, 255
        // and 254 sum to 764 and give 254.
        if (texel.r != r / count || texel.g != g / count || texel.b != b / count) ++wrong;
      }
    }
    // Keeps a sheet without a single edge texel from passing unchecked.
    EXPECT_GT(edges, 0);
    EXPECT_EQ(wrong, 0) << "of " << edges << " edge texels";
  }
}

// -- the frames the game names ---------------------------------------------------

struct ExpectedFrame {
  const char* name;
  int width;  // design points
  int height;
  bool tinted;        // the game colours it, so it must be white or grey
  const char* sheet;  // required sheet, or null for any of the three
};

// GoogleTest prints parameters with this operator; without it a failure would show the struct's
// raw bytes.
std::ostream& operator<<(std::ostream& out, const ExpectedFrame& f) {
  return out << f.name;
}

constexpr const char* kParticles = "sheet_particles";

// Each row becomes one test per TEST_P of FrameTest, and a tinted row also one of TintedFrameTest.
// The part of the name before the dot must be unique and made of letters, digits or underscores,
// because it becomes the test's name.
const ExpectedFrame kFrames[] = {
    // game scene
    {"titleStartButton.png", 256, 256, true, nullptr},
    {"titleStartButtonTop.png", 100, 110, true, nullptr},
    {"bullet.png", 32, 32, true, nullptr},
    {"ballMiddle.png", 54, 54, true, nullptr},
    {"terminationMode.png", 512, 512, true, nullptr},
    {"revertIcon.png", 72, 72, false, nullptr},
    {"pentagon512.png", 512, 512, true, nullptr},
    {"buttonHUD.png", 136, 116, true, nullptr},
    {"buttonBackHUD.png", 64, 64, true, nullptr},
    {"buttonSkipHUD.png", 64, 64, true, nullptr},
    {"ratingBox.png", 96, 96, true, nullptr},
    {"ratingButton.png", 380, 120, true, nullptr},
    {"ratingStar.png", 96, 92, true, nullptr},
    // menus
    {"titleZusatz1.png", 170, 170, false, nullptr},
    {"titleZusatz2.png", 170, 170, false, nullptr},
    {"titleZusatz3.png", 170, 170, false, nullptr},
    {"titleButton.png", 180, 180, true, nullptr},
    {"titleHeart.png", 90, 90, true, nullptr},
    {"titleSoundOn.png", 90, 90, true, nullptr},
    {"titleSoundOff.png", 90, 90, true, nullptr},
    {"mLvlButtonBack.png", 120, 120, true, nullptr},
    {"mLvlButtonBackSymbol.png", 60, 60, true, nullptr},
    {"mSubBox26ProzentOpacity.png", 390, 390, true, nullptr},
    {"mSubClassic1.png", 220, 220, false, nullptr},
    {"mSubClassic2dark.png", 220, 220, false, nullptr},
    {"mSubClassic3dark.png", 220, 220, false, nullptr},
    {"mSubTermination1dark.png", 220, 220, false, nullptr},
    {"mSubTermination2.png", 220, 220, false, nullptr},
    {"mSubExpansion1.png", 220, 220, false, nullptr},
    {"mSubExpansion2dark.png", 220, 220, false, nullptr},
    {"mSubExpansionArrow1.png", 40, 40, false, nullptr},
    {"mSubExpansionArrow2.png", 40, 40, false, nullptr},
    {"mSubExpansionArrow3.png", 40, 40, false, nullptr},
    {"mSubExpansionArrow4.png", 40, 40, false, nullptr},
    {"mSubGoRound1.png", 220, 220, false, nullptr},
    {"mSubGoRound2dark.png", 220, 220, false, nullptr},
    {"mSubGoRound3.png", 28, 28, false, nullptr},
    {"mLvlSlot.png", 150, 150, true, nullptr},
    {"mLvlSlotDone.png", 150, 150, true, nullptr},
    {"mLockSlot.png", 60, 70, false, nullptr},
    // shards: one sprite batch draws them, so they share one texture
    {"dreieck128.png", 128, 128, true, kParticles},
    {"dreieckRahmen24.png", 24, 24, true, kParticles},
    {"dreieckRahmen32.png", 32, 32, true, kParticles},
    {"dreieckRahmen48.png", 48, 48, true, kParticles},
    {"dreieckRahmen64.png", 64, 64, true, kParticles},
    {"dreieckRahmen96.png", 96, 96, true, kParticles},
    {"dreieckRahmen128.png", 128, 128, true, kParticles},
};

class FrameTest : public SheetsTest, public ::testing::WithParamInterface<ExpectedFrame> {};

TEST_P(FrameTest, IsInASheetAtItsSize) {
  const ExpectedFrame& expected = GetParam();
  const Sheet* sheet = sheetOf(expected.name);
  ASSERT_NE(sheet, nullptr) << "in none of the sheets";
  if (expected.sheet != nullptr) {
    EXPECT_EQ(sheet->name, expected.sheet);
  }
  const FrameRect& r = sheet->frames.at(expected.name);
  EXPECT_GE(r.x, 0);
  EXPECT_GE(r.y, 0);
  EXPECT_LE(r.x + r.w, sheet->width);
  EXPECT_LE(r.y + r.h, sheet->height);
  // The size may be off by a quarter either way, in integer arithmetic: an expected 90 allows 67
  // to 112 pixels.
  EXPECT_GE(r.w, expected.width * 3 / 4);
  EXPECT_LE(r.w, expected.width * 5 / 4);
  EXPECT_GE(r.h, expected.height * 3 / 4);
  EXPECT_LE(r.h, expected.height * 5 / 4);
}

TEST_P(FrameTest, HasSomethingDrawn) {
  const ExpectedFrame& expected = GetParam();
  const Sheet* sheet = sheetOf(expected.name);
  ASSERT_NE(sheet, nullptr);
  const FrameRect& r = sheet->frames.at(expected.name);
  int opaque = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      // Only fully opaque pixels count here, unlike in the margin test.
      opaque += pixelAt(*sheet->pixels, x, y).a == 255 ? 1 : 0;
    }
  }
  // More than a fiftieth of the area must be opaque: a 32 x 32 frame has 1024 pixels, 1024 / 50 is
  // 20, so it needs at least 21.
  EXPECT_GT(opaque, r.w * r.h / 50) << "almost empty";
}

// Test names are the file names without the extension.
std::string frameTestName(const ::testing::TestParamInfo<ExpectedFrame>& frame) {
  const std::string name = frame.param.name;
  return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(GameFrames, FrameTest, ::testing::ValuesIn(kFrames), frameTestName);

std::vector<ExpectedFrame> tintedFrames() {
  std::vector<ExpectedFrame> result;
  for (const auto& frame : kFrames) {
    if (frame.tinted) {
      result.push_back(frame);
    }
  }
  return result;
}

// A suite of its own, so that it can be instantiated with the tinted frames alone. The tests
// written for FrameTest are not repeated for it.
class TintedFrameTest : public FrameTest {};

// A tint multiplies the frame's colour, so a tinted frame must be white or grey
// (r = g = b) to take the tint's colour.
TEST_P(TintedFrameTest, IsGrey) {
  const ExpectedFrame& expected = GetParam();
  const Sheet* sheet = sheetOf(expected.name);
  ASSERT_NE(sheet, nullptr);
  const FrameRect& r = sheet->frames.at(expected.name);
  int coloured = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      const Rgba p = pixelAt(*sheet->pixels, x, y);
      // Fully transparent pixels are left out, as their colour is not seen.
      if (p.a > 0 && (p.r != p.g || p.g != p.b)) {
        ++coloured;
      }
    }
  }
  EXPECT_EQ(coloured, 0);
}

INSTANTIATE_TEST_SUITE_P(GameFrames, TintedFrameTest, ::testing::ValuesIn(tintedFrames()), frameTestName);

TEST_F(SheetsTest, RatingBoxHasItsCapInsets) {
  const Sheet* sheet = sheetOf("ratingBox.png");
  ASSERT_NE(sheet, nullptr);
  // Must hold before at() below, which throws for an absent key.
  ASSERT_EQ(sheet->capInsets.count("ratingBox.png"), 1U);
  // the 32-point corners stay whole; the middle stretches
  EXPECT_EQ(numbersIn(sheet->capInsets.at("ratingBox.png")), (std::vector<int>{32, 32, 32, 32}));
}

// -- font ----------------------------------------------------------------------

TEST(FontTest, MeasuresTheLoadingText) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  // Opened at the size that the limits below are worked out for.
  TTF_Font* font = TTF_OpenFont((kAssets + "/fonts/circula.ttf").c_str(), 72);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  int width = 0;
  int height = 0;
  EXPECT_EQ(TTF_SizeUTF8(font, "Loading...", &width, &height), 0);
  // a 72-point line of ten characters
  EXPECT_GT(width, 200);
  // 720 is ten characters times 72, so the average character must be narrower than the point size.
  EXPECT_LT(width, 720);
  EXPECT_GT(height, 60);
  EXPECT_LT(height, 120);
  // The font has to be closed while the library is still initialised.
  TTF_CloseFont(font);
  TTF_Quit();
}

TEST(FontTest, ShipsItsLicence) {
  const std::string licence = readFile(kAssets + "/fonts/copyright");
  // A missing licence file reads as empty text and fails here.
  EXPECT_NE(licence.find("License: OFL-1.1"), std::string::npos);
  EXPECT_NE(licence.find("Open Font License"), std::string::npos);
}

// -- sounds --------------------------------------------------------------------

struct ExpectedSound {
  // Includes the extension, since one sound ships both as MP3 and as WAV.
  const char* name;
  float minSeconds;
  float maxSeconds;  // MP3s carry a few milliseconds of encoder padding
};

std::ostream& operator<<(std::ostream& out, const ExpectedSound& s) {
  return out << s.name;
}

const ExpectedSound kSounds[] = {
    {"buttonpress.mp3", 0.03F, 0.15F}, {"buttonpress.wav", 0.03F, 0.1F}, {"glass_smash.wav", 0.3F, 0.5F},
    {"glassbreak2.mp3", 0.6F, 0.95F},  {"game_over.wav", 0.7F, 1.0F},    {"success1.mp3", 0.5F, 0.85F},
};

// The rate asked for; the test reads back what the device was really opened with.
constexpr int kMixRate = 44100;

class SoundTest : public ::testing::TestWithParam<ExpectedSound> {
protected:
  static void SetUpTestSuite() {
    // The dummy driver lets the test run on a machine without a sound device. It must be set
    // before the audio subsystem starts, and the 1 replaces a value already in the environment.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    // The device must be open before a sound is loaded, because SDL_mixer converts each sound to
    // the device's format on loading. Mono with 16 bits is asked for.
    ASSERT_EQ(Mix_OpenAudio(kMixRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

TEST_P(SoundTest, DecodesToAShortSound) {
  const ExpectedSound& expected = GetParam();
  // Despite its name this call also decodes MP3 and the other formats SDL_mixer supports.
  Mix_Chunk* chunk = Mix_LoadWAV((kAssets + "/" + expected.name).c_str());
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  // The length must be worked out from the opened format, which may differ from the one requested.
  // A result of 0 means that no device is open.
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  const auto bytesPerFrame = static_cast<float>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  // alen is the size in bytes after conversion. With 16-bit mono a sample frame has 16 / 8 * 1 = 2
  // bytes, so 8820 bytes at 44100 Hz last 0.1 seconds.
  const float seconds = static_cast<float>(chunk->alen) / bytesPerFrame / static_cast<float>(rate);
  EXPECT_GE(seconds, expected.minSeconds);
  EXPECT_LE(seconds, expected.maxSeconds);
  Mix_FreeChunk(chunk);
}

// Test names are the file names with the dot as an underscore.
std::string soundTestName(const ::testing::TestParamInfo<ExpectedSound>& sound) {
  std::string name = sound.param.name;
  for (char& c : name) {
    // Test names may not contain a dot. Keeping the extension keeps the names distinct:
    // buttonpress_mp3 and buttonpress_wav.
    c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(GameSounds, SoundTest, ::testing::ValuesIn(kSounds), soundTestName);

// -- level and migration files -------------------------------------------------

class LevelFileTest : public ::testing::Test {
protected:
  // Both files are parsed afresh for each test. A parse error is only stored here, so each test
  // checks ok() itself.
  void SetUp() override {
    maps_ = std::make_unique<XmlDocument>(readFile(kAssets + "/maps.xml"));
    patch_ = std::make_unique<XmlDocument>(readFile(kAssets + "/patch.xml"));
  }
  // Map names of each mode element, in file order.
  std::map<std::string, std::vector<std::string>> mapsByMode() const {
    static const std::set<std::string> kModes = {"classic",         "termination",   "expansion",
                                                 "goRound",         "classicExpert", "terminationExpert",
                                                 "expansionExpert", "goRoundExpert"};
    std::map<std::string, std::vector<std::string>> result;
    // Start tags carry no nesting, so a map is counted to the latest mode element begun before it.
    // A map ahead of the first mode lands under the empty name, which
    // EveryModeHasMapsWithUniqueNames looks for.
    std::string mode;
    for (const auto& e : maps_->starts()) {
      if (kModes.count(e.name) != 0) {
        mode = e.name;
        // Creates the entry even if no map follows, so that an empty mode appears in the result
        // and fails on its count.
        result[mode];
      } else if (e.name == "map") {
        // A map without the attribute is kept with an empty name, so that the test can report it.
        result[mode].push_back(e.attributes.count("name") != 0 ? e.attributes.at("name") : "");
      }
    }
    return result;
  }

  std::unique_ptr<XmlDocument> maps_;
  std::unique_ptr<XmlDocument> patch_;
};

TEST_F(LevelFileTest, BothFilesParse) {
  EXPECT_TRUE(maps_->ok()) << "maps.xml: " << maps_->error();
  EXPECT_TRUE(patch_->ok()) << "patch.xml: " << patch_->error();
}

TEST_F(LevelFileTest, EveryModeHasMapsWithUniqueNames) {
  ASSERT_TRUE(maps_->ok());
  const auto modes = mapsByMode();
  EXPECT_EQ(modes.size(), 8U);
  EXPECT_EQ(modes.count(""), 0U) << "maps outside a mode";
  // One set for all modes, so a name may occur only once in the whole file.
  std::set<std::string> names;
  for (const auto& [mode, list] : modes) {
    // an expert mode opens after 25 done maps of its normal mode; the level
    // set holds 120 classic maps, 60 of each other normal mode, 25 of each expert one
    const bool expert = mode.find("Expert") != std::string::npos;
    const std::size_t least = expert ? 25 : (mode == "classic" ? 120 : 60);
    EXPECT_GE(list.size(), least) << mode;
    for (const auto& name : list) {
      EXPECT_FALSE(name.empty()) << "a map of " << mode << " has no name";
      EXPECT_TRUE(names.insert(name).second) << name << " is used twice";
    }
  }
}

// The legacy level numbers stand for the first classic maps in their first
// order; each still names a classic map (the level set only adds maps and may
// move them, so the numbers keep their meaning).
TEST_F(LevelFileTest, PatchNamesTheFirstClassicMaps) {
  ASSERT_TRUE(maps_->ok());
  ASSERT_TRUE(patch_->ok());
  std::vector<std::string> patched;
  for (const auto& e : patch_->starts()) {
    if (e.name == "patch") {
      // at() throws if a patch has no name, which GoogleTest reports as a failure of the test.
      patched.push_back(e.attributes.at("name"));
    } else {
      // anything else of the level file format would change the model
      EXPECT_TRUE(e.name == "patches") << "unexpected <" << e.name << "> in patch.xml";
    }
  }
  // The fixed count also keeps the numbers below at two digits or fewer, so the padding length 3 -
  // number.size() can't wrap around.
  ASSERT_EQ(patched.size(), 25U);
  const std::vector<std::string> classic = mapsByMode().at("classic");
  const std::set<std::string> names(classic.begin(), classic.end());
  for (std::size_t i = 0; i < patched.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    // Pads the number to three digits: index 0 gives "c001" and index 24 gives "c025".
    const std::string expected = "c" + std::string(3 - number.size(), '0') + number;
    EXPECT_EQ(patched[i], expected) << "legacy number " << number;
    EXPECT_EQ(names.count(patched[i]), 1U) << patched[i] << " is not a classic map";
  }
}

}  // namespace
