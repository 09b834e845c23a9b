// The level tools as functions: JSON floats read back, checker findings.
#include <charconv>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "level/LevelCheck.h"
#include "level/LevelDump.h"
#include "level/LevelTool.h"

namespace {

using LevelTool = LevelTest;

// Writes one ring per speed, dumps the reader as JSON and parses the speeds back. The comparison
// is exact, with no tolerance, so a dump that prints too few digits fails. It is made against the
// ring's float, not the attribute text, which may itself have been rounded on reading.
TEST_F(LevelTool, DumpedFloatsReadBackToTheSameFloat) {
  // The values sit at the edges of a float: 16777217 is 2^24 + 1, which a float cannot hold and
  // rounds to 16777216, 3.4e38 lies just under the largest float, and 1.17549435e-38 is the
  // smallest normal one.
  const char* speeds[] = {"0.1", "0.3333333", "1e-3", "-2.75", "16777217", "3.4e38", "1.17549435e-38", "0"};
  std::string shells;
  for (const char* speed : speeds) shells += std::string("<shell bin=\"1\" speed=\"") + speed + "\"/>";
  const auto reader = read(levelXml("<map name=\"m\"/>" + shells));
  std::ostringstream json;
  writeLevelJson(*reader, json);
  const std::string text = json.str();
  std::size_t at = 0;
  for (const auto& ring : reader->maps[0]->rings) {
    // The search goes on from the last match, so the n-th "speed" key in the text is paired with
    // the n-th ring.
    at = text.find("\"speed\": ", at);
    ASSERT_NE(at, std::string::npos);
    // Steps over the key to its number: seven characters for the quoted word, then the colon and
    // the space make 9.
    at += 9;
    float back = 0.0f;
    // from_chars stops at the first character that is not part of the number, so the end of the
    // whole text can serve as its limit. It also ignores the locale.
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), back);
    EXPECT_EQ(result.ec, std::errc());
    EXPECT_EQ(back, ring->speed) << text.substr(at, 16);
  }
}

// Covers the three kinds of answer from runLevelTool: no value when the arguments name no level
// tool, 0 when the dump succeeds, and 2 when an option lacks its file. In the second call the
// option stands behind another argument, so it must be searched for and not just expected in first
// place.
TEST_F(LevelTool, ToolOptionsAreFoundAnywhereAndNeedAFile) {
  writeFile("ok.xml", levelXml("<world/>"));
  const std::string path = (folder / "ok.xml").string();
  std::ostringstream out;
  std::ostringstream err;
  const char* none[] = {"yulox", "--headless"};
  EXPECT_EQ(runLevelTool(2, const_cast<char**>(none), out, err), std::nullopt);
  const char* dump[] = {"yulox", "--headless", "--dump-levels", path.c_str()};
  EXPECT_EQ(runLevelTool(4, const_cast<char**>(dump), out, err), 0);
  // With a start position of 0, rfind can match at the very beginning only, which makes this a
  // prefix test.
  EXPECT_EQ(out.str().rfind("{\"ok\": true, ", 0), 0u);
  const char* bare[] = {"yulox", "--check-levels"};
  EXPECT_EQ(runLevelTool(2, const_cast<char**>(bare), out, err), 2);
  EXPECT_NE(err.str().find("--check-levels needs a level file"), std::string::npos);
}

/// Five maps on one line: a list long enough for the separators before them.
#define kFiveMaps "<map name=\"m1\"/><map name=\"m2\"/><map name=\"m3\"/><map name=\"m4\"/><map name=\"m5\"/>"

struct FindingCase {
  std::string body;
  int line;  // of the finding, counted from the root element's line 1
  const char* text;
};

// Every body must give exactly one warning, so it also holds whatever keeps other checks quiet.
// For example, the separator with value 4 is followed by five maps, because in a shorter list its
// value would be at or past the end and add a second finding. When adding a case, check that its
// body breaks one rule and no other. Warnings alone leave the result of checkLevels at 0.
TEST_F(LevelTool, CheckerFindsEachProblemAtItsElement) {
  const FindingCase cases[] = {
      {"<map name=\"a\"/>\n<map name=\"a\"/>", 3, "duplicate map name \"a\" (first at line 2)"},
      {"<line bin=\"11\" speed=\"1\" pos=\"0\"/>", 2, "\"line\" before any \"map\" is ignored"},
      {"<map name=\"a\"/>\n<segment size=\"1\" color=\"1\"/>", 3,
       "\"segment\" outside a \"cshell\" is ignored"},
      {"<seperator name=\"s\" value=\"0\" need=\"0\" theme=\"0\"/>", 2, "\"seperator\" before any \"world\""},
      {"<world/>\n<seperator name=\"s\" value=\"4\" need=\"0\" theme=\"0\"/>\n"
       "<seperator name=\"t\" value=\"3\" need=\"0\" theme=\"0\"/>" kFiveMaps,
       4, "value 3 is below the value 4"},
      {"<world/>\n<seperator name=\"s\" value=\"0\" need=\"0\" theme=\"-1\"/>" kFiveMaps, 3,
       "theme -1 is outside 0 to 15"},
      {"<world/>" kFiveMaps "\n<seperator name=\"s\" value=\"5\" need=\"0\" theme=\"0\"/>", 3,
       "\"seperator\" value 5 is at or past the end of its list (5 maps): its heading is not shown"},
      {"<world/><classic/>" kFiveMaps "\n<classicExpert/><map name=\"x\"/>", 3,
       "\"classicExpert\" can never open: it needs 25 done maps of \"classic\", whose list holds 5 maps"},
      {"<global-color red=\"1\" green=\"1\" blue=\"1\"/><world/><map name=\"a\"/>\n<cball color=\"1\"/>", 3,
       "\"cball\" colour 1 is beyond the colour list (1 colour)"},
      {"<world/><global-color red=\"1\" green=\"1\" blue=\"1\"/><map name=\"a\"/>\n<background color=\"0\" "
       "center=\"-1\"/>",
       3, "background colour 0 is beyond the colour list (0 colours)"},  // added after the world: not the
                                                                         // world's
      {"<map name=\"a\"/>\n<shell bin=\"013\" speed=\"1\"/>", 3,
       "bin \"013\" has characters other than 0, 1 and 2"},
      {"<map name=\"a\"/>\n<line bin=\"1\" speed=\"1\" pos=\"0\"/>", 3,
       "\"line\" has 1 segment, fewer than two"},
      {"<map name=\"a\"/>\n<line bin=\"11\" speed=\"-1\" pos=\"0\"/>", 3,
       "\"line\" speed \"-1\" is not above 0"},
      {"<global-color red=\"1\" green=\"1\" blue=\"1\"/>\n<map name=\"a\"/><cshell speed=\"1\"/><cball "
       "color=\"0\"/>",
       3, "colour map \"a\" has no centre colour"},
      {"<global-color red=\"1\" green=\"1\" blue=\"1\"/><global-color red=\"2\" green=\"2\" blue=\"2\"/>\n"
       "<map name=\"a\"/><background color=\"0\" center=\"0\"/>\n"
       "<cshell speed=\"1\"><segment size=\"1\" color=\"0\"/><segment size=\"1\" color=\"1\"/></cshell>"
       "<cball color=\"0\"/>",
       3, "colour map \"a\" has no ball of segment colour 1"},
      // The designer's common mistakes.
      {"<separator name=\"s\" value=\"0\" need=\"0\" theme=\"0\"/>", 2,
       "\"separator\" is ignored: the element is spelled \"seperator\""},
      {"<map name=\"a\"/>\n<ring bin=\"01\"/>", 3, "unknown element \"ring\" is ignored"},
      {"<map name=\"a\"/>\n<shell bin=\"01\" speed=\"1\" sped=\"2\"/>", 3,
       "\"shell\" has no attribute \"sped\": it is ignored"},
      {"<map name=\"a\"/>\n<shell bin=\"01\" speed=\"fast\"/>", 3,
       "\"shell\" speed \"fast\" is not a number: it reads as 0"},
      {"<global-color red=\"1\" green=\"2\" blue=\"3px\"/>", 2,
       "\"global-color\" blue \"3px\" is not a whole number: it reads as 3"},
      {"<global-shell speed=\"4\" startradius=\"1\" shelldist=\"1\" centerradius=\"1\"/>", 2,
       "\"global-shell\" has no \"width\""},
      {"<world/><classic/>\n<seperator name=\"s\" value=\"0\" need=\"2\" theme=\"0\"/><map name=\"a\"/>", 3,
       "\"seperator\" need 2 is more than the 1 map of its list: the section never opens"},
      // Values the game bounds.
      {"<global-shell speed=\"4\" width=\"9\" startradius=\"5000\" shelldist=\"1\" centerradius=\"1\"/>", 2,
       "startradius 5000 is beyond 4000 points"},
      {"<map name=\"a\"/>\n<line bin=\"11\" speed=\"0.001\" pos=\"0\"/>", 3,
       "\"line\" speed 0.001 is below 0.05 s"},
      {"<map name=\"a\"/>\n<line bin=\"11\" speed=\"1\" pos=\"9\"/>", 3, "\"line\" pos 9 is beyond 4"},
      {"<global-shell speed=\"1\" width=\"9\" startradius=\"1\" shelldist=\"1\" centerradius=\"1\"/>"
       "<map name=\"a\"/>\n<shell bin=\"01\" speed=\"21\"/>",
       3, "ring speed 21 turns the ring more than 20 times a second"},
      {"<map name=\"a\"/>\n<shell bin=\"" + std::string(129, '0') + "\" speed=\"1\"/>", 3,
       "\"shell\" has 129 segments, more than 128: the game builds the first 128"},
  };
  std::string longList = "<world/>";
  for (int i = 0; i <= 50000; ++i)
    longList += (i == 50000 ? "\n<map name=\"m" : "<map name=\"m") + std::to_string(i) + "\"/>";
  const FindingCase more[] = {
      {longList, 3, "the classic list has 50001 maps: its level grid shows the first 50000"},
  };
  // The long list is made at run time, so its case is kept apart and joined with the others here
  // to go through the same checks.
  std::vector<FindingCase> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), std::begin(more), std::end(more));
  int run = 0;
  for (const FindingCase& c : all) {
    const std::string name = "case" + std::to_string(run++) + ".xml";
    writeFile(name, levelXml(c.body));
    const std::string path = (folder / name).string();
    std::ostringstream out;
    EXPECT_EQ(checkLevels(path, out), 0) << c.body;
    const std::string expectedStart = path + ":" + std::to_string(c.line) + ":";
    const std::string text = out.str();
    const std::size_t at = text.find(c.text);
    ASSERT_NE(at, std::string::npos) << text;
    // Goes back from the found text to the start of its report line, which is 0 when no newline
    // comes before it. The path and line number are then compared at that spot, so a right
    // position on some other finding's line does not count.
    const std::size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    EXPECT_EQ(text.compare(lineStart, expectedStart.size(), expectedStart), 0) << text;
    EXPECT_NE(text.find(": warning: ", lineStart), std::string::npos) << text;
    // The totals show that the body caused no second finding, which the text search above would
    // not notice.
    EXPECT_NE(text.find("0 errors, 1 warning\n"), std::string::npos) << text;
  }
}

// Speeds the game cannot play as written are errors: the check fails.
TEST_F(LevelTool, CheckerCallsSpeedsNotAboveZeroErrors) {
  // These bodies differ from the warning cases in the result: a single error makes checkLevels
  // return 1. A speed of 0 is included because the rule is "above 0", so the limit itself already
  // fails.
  const FindingCase cases[] = {
      {"<global-ball speed=\"0\" radius=\"1\" radialspeed=\"1\"/>", 2,
       "\"global-ball\" speed 0 is not above 0"},
      {"<global-ball speed=\"-1.5\" radius=\"1\" radialspeed=\"1\"/>", 2,
       "\"global-ball\" speed -1.5 is not above 0"},
      {"<global-shell speed=\"-4\" width=\"9\" startradius=\"1\" shelldist=\"1\" centerradius=\"1\"/>", 2,
       "\"global-shell\" speed -4 is not above 0: the rings stand still"},
  };
  int run = 0;
  for (const FindingCase& c : cases) {
    const std::string name = "error" + std::to_string(run++) + ".xml";
    writeFile(name, levelXml(c.body));
    const std::string path = (folder / name).string();
    std::ostringstream out;
    EXPECT_EQ(checkLevels(path, out), 1) << c.body;
    // The 1 after the line number is the column: the element at fault opens its line in all these
    // bodies.
    EXPECT_NE(out.str().find(path + ":" + std::to_string(c.line) + ":1: error: " + c.text), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("1 error, 0 warnings\n"), std::string::npos) << out.str();
  }
}

TEST_F(LevelTool, CleanFilesHaveNoFindings) {
  // Many values lie right at what is still accepted. Theme 15 is the last one, the second
  // separator repeats value 0 without going below the first, and "10" has the minimum of two line
  // segments. A shell may turn backwards with speed -1, while a line may not. Ball colour 64
  // matches segment colour 0, because the reader sets bit 0x40 in both codes.
  writeFile("clean.xml", levelXml(R"(<global-color red="1" green="1" blue="1"/><world/><classic/>
    <seperator name="s" value="0" need="0" theme="15"/><seperator name="t" value="0" need="1" theme="0"/>
    <map name="a"/><shell bin="012" speed="-1"/><line bin="10" speed="0.5" pos="-3"/><background color="-1"/>
    <map name="b" flags="c"/><background color="0" center="0"/>
    <cshell speed="1"><segment size="1" color="0"/></cshell><cball color="64"/>)"));
  std::ostringstream out;
  const std::string path = (folder / "clean.xml").string();
  EXPECT_EQ(checkLevels(path, out), 0);
  // Comparing the whole output, not a part of it, proves that nothing but the summary line is
  // written. Both maps count as classic, since no other mode element follows.
  EXPECT_EQ(out.str(),
            path +
                ": 1 world, 2 maps (classic 2, termination 0, expansion 0, goRound 0, classicExpert 0, "
                "terminationExpert 0, expansionExpert 0, goRoundExpert 0), 2 separators, 0 errors, "
                "0 warnings\n");
}

}  // namespace
