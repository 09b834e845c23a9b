/*
 * Checks that the two options start switched off, are written to the key-value store when changed,
 * and return once the store is reopened. The options and the store are both reached through static
 * accessors and outlive a test, so the fixture opens the store on a temporary folder and resets
 * the options on either side.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/PlayerOptions.h"
#include "engine/platform/KeyValueStore.h"

namespace {

class PlayerOptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder =
        std::filesystem::temp_directory_path() /
        ("yulox-options-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Values left by a run that was cut short would break the test of the defaults, so the folder
    // starts out empty.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(store().open(folder.string()));
    PlayerOptions::current().reset();
  }
  void TearDown() override {
    PlayerOptions::current().reset();
    store().close();
    std::filesystem::remove_all(folder);
  }
  static engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

  std::filesystem::path folder;
};

TEST_F(PlayerOptionsTest, BothAreOffWithoutStoredValues) {
  PlayerOptions& options = PlayerOptions::current();
  options.load();
  EXPECT_FALSE(options.colourPatterns());
  EXPECT_FALSE(options.reducedMotion());
}

TEST_F(PlayerOptionsTest, EachChangeIsStoredUnderItsOwnKeyAndReadBackAfterARestart) {
  struct Case {
    bool patterns;
    bool motion;
  };
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.patterns) + std::to_string(c.motion));
    PlayerOptions& options = PlayerOptions::current();
    options.setColourPatterns(c.patterns);
    options.setReducedMotion(c.motion);
    // The fallback is the opposite of the expected value, so a key that was not stored fails the
    // check.
    EXPECT_EQ(store().getBoolForKey("com.zup.yulox.opt.colourPatterns", !c.patterns), c.patterns);
    EXPECT_EQ(store().getBoolForKey("com.zup.yulox.opt.reducedMotion", !c.motion), c.motion);
    // A new process: the store reopened, the options read at start.
    store().close();
    // Values still in memory could otherwise satisfy the checks below even if load() read nothing.
    options.reset();
    ASSERT_TRUE(store().open(folder.string()));
    options.load();
    EXPECT_EQ(options.colourPatterns(), c.patterns);
    EXPECT_EQ(options.reducedMotion(), c.motion);
  }
}

}  // namespace
