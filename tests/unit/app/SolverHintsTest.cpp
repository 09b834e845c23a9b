/*
 * Tests two parts of reusing earlier solver results: mapDigest, which fingerprints what affects
 * play in a map, and readHints, which turns a JSON document back into plans keyed by map name.
 * Documents go into a temporary folder, written by jsonDocument for the round trip and by hand for
 * the other cases. A document's frames count from the unlock frame, whereas an answer's taps count
 * from the start of the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/SolverHints.h"
#include "app/SolverReport.h"
#include "engine/base/Ref.h"
#include "level/GameMap.h"
#include "level/RefList.h"
#include "tests/unit/engine/platform/TempFolder.h"

namespace app {
namespace {

/// A map with one ring of `bin` codes turning at `speed`, and a line.
engine::RefPtr<GameMap> makeMap(const std::string& name, std::vector<int> bin, float speed) {
  // The pool lets go of new objects when it drains, so each is put into a RefPtr or a list first;
  // those references keep the map, ring and line alive through the drain below.
  engine::RefPtr<GameMap> map(newAutoreleased<GameMap>());
  map->name = name;
  engine::RefPtr<GameMapRing> ring(newAutoreleased<GameMapRing>());
  ring->segments = std::move(bin);
  ring->speed = speed;
  map->rings.push_back(ring);
  engine::RefPtr<GameMapLine> line(newAutoreleased<GameMapLine>());
  line->segments = {0, 0};
  line->speed = 6.0f;
  line->position = 0.45f;
  map->lines.push_back(line);
  engine::AutoreleasePool::instance().drain();
  return map;
}

TEST(SolverHintsTest, TheDigestFollowsWhatTheMapPlaysLikeNotItsName) {
  const engine::RefPtr<GameMap> map = makeMap("a", {0, 1, 2}, 0.2f);
  const std::string digest = mapDigest(*map);
  // The width is fixed: 16 hex digits hold 64 bits with leading zeros kept.
  EXPECT_EQ(digest.size(), 16u);
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
  EXPECT_EQ(mapDigest(*makeMap("renamed", {0, 1, 2}, 0.2f)), digest);
  map->backgroundColorCode = 3;  // the background changes no rule
  EXPECT_EQ(mapDigest(*map), digest);

  struct Change {
    const char* what;
    void (*apply)(GameMap&);
  };
  // 0.2000001f lies only a few float steps from 0.2f, so the digest has to take in the exact
  // value; rounding to a few decimals would hide the change.
  const Change changes[] = {
      {"a segment", [](GameMap& m) { m.rings[0]->segments[1] = 0; }},
      {"a segment more", [](GameMap& m) { m.rings[0]->segments.push_back(0); }},
      {"the ring's speed", [](GameMap& m) { m.rings[0]->speed = 0.2000001f; }},
      {"the line's place", [](GameMap& m) { m.lines[0]->position = 0.5f; }},
      {"the line's segments", [](GameMap& m) { m.lines[0]->segments.pop_back(); }},
      {"the flags", [](GameMap& m) { m.flags = FlagTermination; }},
      {"the launcher's turn", [](GameMap& m) { m.rotateSpeed = -1.0f; }},
      {"a colour ball", [](GameMap& m) { m.addColorBall(1); }},
      {"the centre's colour", [](GameMap& m) { m.centerColorCode = 2; }},
      {"a ring more", [](GameMap& m) { m.rings.push_back(newAutoreleased<GameMapRing>()); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // A fresh map per change keeps the changes from adding up; otherwise a digest that ignores one
    // field could still pass because of an earlier change.
    const engine::RefPtr<GameMap> changed = makeMap("a", {0, 1, 2}, 0.2f);
    change.apply(*changed);
    EXPECT_NE(mapDigest(*changed), digest);
  }
  engine::AutoreleasePool::instance().drain();
}

/// A solved map for a document: `taps` from an unlock at frame 50.
SolvedMap solved(const std::string& name, std::optional<bool> clearable, std::vector<int> taps) {
  SolvedMap map;
  map.name = name;
  // Gives 16 characters like a real digest: 14 zeros, the last digit of the name's length and an
  // a. The name first has five letters, so its digest ends in 5a.
  map.digest = "00000000000000" + std::to_string(name.size() % 10) + "a";
  map.answer.clearable = clearable;
  map.answer.unlockFrame = 50;
  map.answer.taps = std::move(taps);
  return map;
}

TEST(SolverHintsTest, AnEarlierDocumentGivesThePlanOfEachClearableMap) {
  const engine::test::TempFolder folder;
  const std::vector<SolvedMap> maps = {
      solved("first", true, {51, 130}),        solved("not", false, {}),    solved("open", std::nullopt, {}),
      solved("a \"quoted\" name", true, {70}), solved("first", true, {99}),  // a name again: the first counts
  };
  const std::string path = folder.write("solved.json", jsonDocument("maps.xml", maps));
  std::string error;
  const std::optional<SolverHints> hints = readHints(path, error);
  ASSERT_TRUE(hints.has_value()) << error;
  // Of the five entries two are left: those answered false or not at all give no hint, and the
  // repeated name is dropped.
  ASSERT_EQ(hints->size(), 2u);
  // The unlock is at 50, so taps 51 and 130 become 1 and 80, and 70 becomes 20 below. The later
  // entry of the same name, with tap 99, would have given 49.
  EXPECT_EQ(hints->at("first").frames, (std::vector<int>{1, 80}));
  EXPECT_EQ(hints->at("first").digest, maps[0].digest);
  EXPECT_EQ(hints->at("a \"quoted\" name").frames, (std::vector<int>{20}));

  // A document of a run before digests: the plans, with no digest.
  const std::string old = folder.write(
      "old.json", R"({"file":"maps.xml","maps":[{"name":"c001","clearable":true,"frames":[3,90]}]})");
  const std::optional<SolverHints> before = readHints(old, error);
  ASSERT_TRUE(before.has_value()) << error;
  EXPECT_EQ(before->at("c001").frames, (std::vector<int>{3, 90}));
  EXPECT_EQ(before->at("c001").digest, "");
}

TEST(SolverHintsTest, AFileThatIsNoSolverDocumentIsRefusedWithWhy) {
  const engine::test::TempFolder folder;
  struct Bad {
    const char* content;
    const char* error;  // after "'PATH'"
  };
  // The cases go from the outside in: JSON syntax, the maps list, the name, the frames list, then
  // single frames. Byte 10 in the first case is the end of the text. The last four share one
  // message, as a fraction, a zero, a string and 1e300 all fail the same rule.
  const Bad cases[] = {
      {"{\"maps\": [", " is not JSON (at byte 10: a value expected)"},
      {"[]", " is no solver document (no \"maps\" list)"},
      {"{\"maps\": {}}", " is no solver document (no \"maps\" list)"},
      {"{\"maps\": [{\"clearable\": true}]}", ": maps[0] has no \"name\""},
      {"{\"maps\": [{\"name\": \"m\", \"clearable\": true}]}",
       ": maps[0] (m) has no \"frames\" list of at most 10000"},
      {"{\"maps\": [{\"name\": \"m\", \"clearable\": true, \"frames\": [1, 2.5]}]}",
       ": maps[0] (m): a frame that is no whole number from 1 to 10000000"},
      {"{\"maps\": [{\"name\": \"m\", \"clearable\": true, \"frames\": [0]}]}",
       ": maps[0] (m): a frame that is no whole number from 1 to 10000000"},
      {"{\"maps\": [{\"name\": \"m\", \"clearable\": true, \"frames\": [\"7\"]}]}",
       ": maps[0] (m): a frame that is no whole number from 1 to 10000000"},
      {"{\"maps\": [{\"name\": \"m\", \"clearable\": true, \"frames\": [1e300]}]}",
       ": maps[0] (m): a frame that is no whole number from 1 to 10000000"},
  };
  for (const Bad& bad : cases) {
    SCOPED_TRACE(bad.content);
    const std::string path = folder.write("bad.json", bad.content);
    std::string error;
    EXPECT_FALSE(readHints(path, error).has_value());
    EXPECT_EQ(error, "'" + path + "'" + bad.error);
  }
  std::string error;
  // A file that cannot be read has its own message, with no reason or byte position after the
  // path.
  EXPECT_FALSE(readHints((folder.path() / "missing.json").string(), error).has_value());
  EXPECT_EQ(error, "cannot read '" + (folder.path() / "missing.json").string() + "'");
  // A map the document does not answer clearable needs no frames.
  const std::string path = folder.write(
      "open.json", R"({"maps": [{"name": "m", "clearable": null}, {"name": "n", "clearable": false}]})");
  const std::optional<SolverHints> none = readHints(path, error);
  ASSERT_TRUE(none.has_value()) << error;
  EXPECT_TRUE(none->empty());
}

}  // namespace
}  // namespace app
