// Done flags in the key-value store and the one-time migration.
#include <string>

#include "LevelTestSupport.h"
#include "engine/platform/KeyValueStore.h"

namespace {

using MapReaderProgress = LevelTest;

engine::KeyValueStore& store() {
  return engine::KeyValueStore::instance();
}

// Progress hangs on the map's name and not on its place in the file: the second reader has "Alpha
// 1" at index 1 instead of 0 and still finds it done. The first question to the store moves
// doneState from its initial -1 to 0.
TEST_F(MapReaderProgress, DoneIsStoredUnderTheMapsName) {
  const auto reader = read(levelXml(R"(<map name="Alpha 1"/><map name="beta"/>)"));
  GameMap& alpha = *reader->maps[0];
  EXPECT_FALSE(alpha.isDone());
  EXPECT_EQ(alpha.doneState, 0);
  alpha.done();
  EXPECT_EQ(alpha.doneState, 1);
  EXPECT_TRUE(store().getBoolForKey("com.zup.yulox.d.Alpha 1"));
  EXPECT_FALSE(store().getBoolForKey("com.zup.yulox.d.beta"));

  // A reader of the same file later finds it done, by name.
  const auto later = read(levelXml(R"(<map name="other"/><map name="Alpha 1"/>)"));
  EXPECT_TRUE(later->maps[1]->isDone());
  EXPECT_FALSE(later->maps[0]->isDone());
}

// The first answer is kept in doneState, even when it is "not done", so a later change in the
// store goes unseen by this map object.
TEST_F(MapReaderProgress, IsDoneReadsTheStoreOnce) {
  const auto reader = read(levelXml(R"(<map name="a"/>)"));
  GameMap& map = *reader->maps[0];
  EXPECT_FALSE(map.isDone());
  store().setBoolForKey("com.zup.yulox.d.a", true);  // changed underneath: the cache answers
  EXPECT_FALSE(map.isDone());
}

// Once doneState is 1, done returns without writing. The test clears the flag in the store to make
// a second write visible.
TEST_F(MapReaderProgress, DoneWritesOnceAndIsDoneThenAsksNoStore) {
  const auto reader = read(levelXml(R"(<map name="a"/>)"));
  GameMap& map = *reader->maps[0];
  map.done();
  store().setBoolForKey("com.zup.yulox.d.a", false);  // undo the write underneath
  map.done();                                         // known done: writes nothing
  EXPECT_FALSE(store().getBoolForKey("com.zup.yulox.d.a"));
  EXPECT_TRUE(map.isDone());  // from the cache
}

// A cached "not done" must not be taken for "nothing to write": only a known done map skips the
// store.
TEST_F(MapReaderProgress, DoneAfterANotDoneAnswerWrites) {
  const auto reader = read(levelXml(R"(<map name="a"/>)"));
  GameMap& map = *reader->maps[0];
  EXPECT_FALSE(map.isDone());
  map.done();
  EXPECT_TRUE(store().getBoolForKey("com.zup.yulox.d.a"));
}

// Key of a legacy flag. The numbers start at 1 and stand for places in the list of patch names, so
// flag 2 belongs to the second name.
std::string legacy(int number) {
  return "com.zup.yulox.fl." + std::to_string(number);
}

// Flag 2 leads to the second patch name, B, and through that name to the map, whose done flag is
// then written under its new key. The sound ends up on because the migration parses patch.xml, and
// any parse turns it on.
TEST_F(MapReaderProgress, MigrationTurnsLegacyFlagsIntoDoneMaps) {
  writeFile("patch.xml", levelXml(R"(<patch name="A"/><patch name="B"/><patch name="C"/>)"));
  const auto reader = read(levelXml(R"(<map name="A"/><map name="B"/><map name="C"/><map name="D"/>)"));
  store().setBoolForKey(legacy(2), true);
  store().setBoolForKey(legacy(4), true);  // no fourth name: nothing
  reader->soundOn = false;
  reader->patchDoneList();
  EXPECT_FALSE(reader->maps[0]->isDone());
  EXPECT_TRUE(reader->maps[1]->isDone());
  EXPECT_TRUE(store().getBoolForKey("com.zup.yulox.d.B"));
  EXPECT_FALSE(reader->maps[2]->isDone());
  EXPECT_FALSE(reader->maps[3]->isDone());
  EXPECT_EQ(store().getIntegerForKey("com.zup.yulox.patch"), 2);
  EXPECT_TRUE(reader->soundOn);
}

// A is listed at places 1 and 4, and either flag alone has to mark the map done. A lookup that
// stopped at the first listing would miss flag 4.
TEST_F(MapReaderProgress, MigrationHonoursEveryListingOfAName) {
  writeFile("patch.xml", levelXml(R"(<patch name="A"/><patch name="x"/><patch name="y"/><patch name="A"/>)"));
  for (const int flag : {1, 4}) {
    // The first pass stores version 2, which would keep the second from migrating, so the version
    // is set back.
    store().setIntegerForKey("com.zup.yulox.patch", 0);
    store().setBoolForKey(legacy(1), flag == 1);
    store().setBoolForKey(legacy(4), flag == 4);
    const auto reader = read(levelXml("<map name=\"A\"/>"));
    // Removes the done flag left by the first pass. This has to happen before the map first asks
    // the store, as its answer is then cached.
    store().setBoolForKey("com.zup.yulox.d.A", false);
    reader->patchDoneList();
    EXPECT_TRUE(reader->maps[0]->isDone()) << "legacy flag " << flag;
  }
}

TEST_F(MapReaderProgress, MigrationSkipsDoneMaps) {
  writeFile("patch.xml", levelXml(R"(<patch name="A"/>)"));
  store().setBoolForKey("com.zup.yulox.d.A", true);
  const auto reader = read(levelXml(R"(<map name="A"/>)"));
  reader->patchDoneList();  // legacy flag 1 is false: a done map stays done
  EXPECT_TRUE(reader->maps[0]->isDone());
  EXPECT_TRUE(store().getBoolForKey("com.zup.yulox.d.A"));
}

struct VersionCase {
  int stored;
  bool runs;
};

// The stored version decides: anything up to 1, negative numbers included, runs the migration and
// becomes 2. From 2 upward nothing runs and the number is left alone, so 7 stays 7.
TEST_F(MapReaderProgress, MigrationRunsOnlyUpToVersionOne) {
  writeFile("patch.xml", levelXml(R"(<patch name="A"/>)"));
  const VersionCase cases[] = {{0, true}, {1, true}, {2, false}, {7, false}, {-3, true}};
  int run = 0;
  for (const VersionCase& c : cases) {
    // Done flags outlive the reader in the store, so a shared name would make the later cases look
    // migrated.
    const std::string name = "A" + std::to_string(run++);
    writeFile("patch.xml", levelXml("<patch name=\"" + name + "\"/>"));
    store().setIntegerForKey("com.zup.yulox.patch", c.stored);
    store().setBoolForKey(legacy(1), true);
    const auto reader = read(levelXml("<map name=\"" + name + "\"/>"));
    reader->patchDoneList();
    EXPECT_EQ(reader->maps[0]->isDone(), c.runs) << c.stored;
    EXPECT_EQ(store().getIntegerForKey("com.zup.yulox.patch"), c.runs ? 2 : c.stored);
  }
}

// A missing patch.xml still uses up the single run. When the file turns up afterwards, the stored
// version 2 stops the second call before it reads any name, and legacy flag 1 has no effect.
TEST_F(MapReaderProgress, MigrationRunsOnceEvenWithoutAPatchFile) {
  const auto reader = read(levelXml(R"(<map name="A"/>)"));
  store().setBoolForKey(legacy(1), true);
  reader->patchDoneList();  // no patch.xml: no names, version stored anyway
  EXPECT_EQ(store().getIntegerForKey("com.zup.yulox.patch"), 2);
  EXPECT_FALSE(reader->maps[0]->isDone());
  writeFile("patch.xml", levelXml(R"(<patch name="A"/>)"));
  reader->patchDoneList();  // already run
  EXPECT_TRUE(reader->patchNames.empty());
  EXPECT_FALSE(reader->maps[0]->isDone());
}

}  // namespace
