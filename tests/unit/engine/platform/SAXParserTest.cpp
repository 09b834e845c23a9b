/*
 * Runs XML through the parser and compares the callbacks it makes, or the error it keeps, with
 * what is expected. The fixture sets up the parser and registers a delegator that turns callbacks
 * into strings, so the order and content of a whole parse can be checked as one vector. Malformed
 * documents run as parameterised cases on the same fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SAXParser.h"
#include "tests/unit/engine/platform/TempFolder.h"

namespace engine {
namespace {

/// Writes every call as one line: "<name a=1 b=2", ">name", "'text".
class RecordingDelegator : public SAXDelegator {
public:
  void startElement(const char* name, const char** attributes) override {
    std::string line = std::string("<") + name;
    // The array alternates names and values and ends with a null in a name's place, hence the step
    // of two.
    for (const char** pair = attributes; *pair != nullptr; pair += 2) {
      line += std::string(" ") + pair[0] + "=" + pair[1];
    }
    calls.push_back(line);
  }
  void endElement(const char* name) override { calls.push_back(std::string(">") + name); }
  void textHandler(const char* text, int length) override {
    // Character data may arrive in pieces: join neighbouring pieces.
    if (!calls.empty() && calls.back().front() == '\'') {
      calls.back().append(text, static_cast<std::size_t>(length));
    } else {
      calls.push_back("'" + std::string(text, static_cast<std::size_t>(length)));
    }
  }

  std::vector<std::string> calls;
};

class SAXParserTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&delegator);
  }

  // Declared before the parser, so it is destroyed after the parser that was given its address.
  RecordingDelegator delegator;
  SAXParser parser;
};

TEST_F(SAXParserTest, ReportsElementsAttributesInOrderAndText) {
  ASSERT_TRUE(parser.parseText(R"(<maps v="2"><map z="1" a="x &amp; y" m="">ring</map><e/></maps>)", "doc"));
  // `&amp;` arrives decoded as `&`, and the empty `m` is still reported, leaving a bare `m=`.
  const std::vector<std::string> expected{"<maps v=2", "<map z=1 a=x & y m=", "'ring", ">map", "<e", ">e",
                                          ">maps"};
  EXPECT_EQ(delegator.calls, expected);
}

TEST_F(SAXParserTest, AFileGivesItsElementsInOrderWithUtf8Attributes) {
  test::TempFolder folder;
  const std::string path =
      folder.write("maps.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<w n=\"\xC3\xA9\"/>\n");
  ASSERT_TRUE(parser.parse(path));
  // The two bytes C3 A9 must come through unchanged, and the newline after the root element gives
  // no text call.
  const std::vector<std::string> expected{"<w n=\xC3\xA9", ">w"};
  EXPECT_EQ(delegator.calls, expected);
}

// Lines and columns count from 1. In `<a x=1/>` the unquoted 1 is the sixth character, so the
// error is at 1:6; in `<a></a><b/>` the second root starts at column 8.
struct MalformedCase {
  const char* name;
  const char* document;
  int line;
  int column;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const MalformedCase& c, std::ostream* os) {
  *os << c.name;
}

class SAXParserErrorTest : public SAXParserTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(SAXParserErrorTest, KeepsTheLineAndColumnOfAMalformedDocument) {
  const MalformedCase& malformed = GetParam();
  // No such file is written here: the second argument is just the name that the error reports.
  EXPECT_FALSE(parser.parseText(malformed.document, "maps.xml"));
  const SAXParser::Error& error = parser.lastError();
  EXPECT_EQ(error.file, "maps.xml");
  EXPECT_EQ(error.line, malformed.line);
  EXPECT_EQ(error.column, malformed.column);
  EXPECT_FALSE(error.message.empty());
  EXPECT_EQ(error.toString(), "maps.xml:" + std::to_string(malformed.line) + ":" +
                                  std::to_string(malformed.column) + ": " + error.message);
}

INSTANTIATE_TEST_SUITE_P(Documents, SAXParserErrorTest,
                         ::testing::Values(MalformedCase{"MismatchedTag", "<a>\n  <b></c>\n</a>", 2, 8},
                                           MalformedCase{"UnquotedValue", "<a x=1/>", 1, 6},
                                           MalformedCase{"UnclosedAtTheEnd", "<a>\n\n<b>", 3, 4},
                                           MalformedCase{"NoElement", "", 1, 1},
                                           MalformedCase{"SecondRoot", "<a></a><b/>", 1, 8}),
                         [](const ::testing::TestParamInfo<MalformedCase>& malformed) {
                           // gtest accepts letters, digits and underscores in these names, and
                           // they must be unique within the suite.
                           return std::string(malformed.param.name);
                         });

TEST_F(SAXParserTest, AMissingFileFailsAtLineZero) {
  test::TempFolder folder;
  const std::string path = (folder.path() / "missing.xml").string();
  EXPECT_FALSE(parser.parse(path));
  EXPECT_EQ(parser.lastError().file, path);
  EXPECT_EQ(parser.lastError().line, 0);
  EXPECT_FALSE(parser.lastError().message.empty());
  EXPECT_TRUE(delegator.calls.empty());
}

TEST_F(SAXParserTest, ExternalEntitiesAreNotRead) {
  test::TempFolder folder;
  const std::string secret = folder.write("secret.txt", "SECRET");
  const std::string document = "<!DOCTYPE a [<!ENTITY s SYSTEM \"file://" + secret + "\">]><a>&s;</a>";
  (void)parser.parseText(document, "doc");
  // The parse result is ignored, so the document may be refused or accepted; what matters is that
  // no recorded call holds the file's contents.
  for (const auto& call : delegator.calls) {
    EXPECT_EQ(call.find("SECRET"), std::string::npos);
  }
}

// Uses no fixture, as its `SetUp` would already have called `init`. One parser takes several
// `init` calls in a row.
TEST(SAXParserInitTest, AcceptsOnlyKnownEncodings) {
  SAXParser parser;
  EXPECT_TRUE(parser.init("UTF-8"));
  EXPECT_TRUE(parser.init("ISO-8859-1"));
  EXPECT_FALSE(parser.init("EBCDIC"));
}

}  // namespace
}  // namespace engine
