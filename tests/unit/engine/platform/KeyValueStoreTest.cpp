#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "tests/unit/engine/platform/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
protected:
  [[nodiscard]] fs::path file() const { return folder.path() / "store.sqlite3"; }

  /// Files of the folder whose name starts with "store.sqlite3.corrupt-".
  [[nodiscard]] std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("store.sqlite3.corrupt-") && !name.ends_with("-wal")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  /// Runs `sql` on the store's file with a connection of its own.
  void runSql(const std::string& sql) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  test::TempFolder folder;
  KeyValueStore store;
};

TEST_F(KeyValueStoreTest, ValuesSurviveCloseAndReopen) {
  ASSERT_TRUE(store.open(folder.path().string()));
  EXPECT_TRUE(store.setBoolForKey("com.zup.yulox.d.first", true));
  EXPECT_TRUE(store.setBoolForKey("off", false));
  EXPECT_TRUE(store.setIntegerForKey("com.zup.yulox.patch", 2));
  EXPECT_TRUE(store.setIntegerForKey("negative", -7));
  EXPECT_TRUE(store.setIntegerForKey("negative", -8));  // replaces
  store.flush();
  store.close();

  KeyValueStore reopened;
  ASSERT_TRUE(reopened.open(folder.path().string()));
  EXPECT_TRUE(reopened.getBoolForKey("com.zup.yulox.d.first"));
  EXPECT_FALSE(reopened.getBoolForKey("off", true));
  EXPECT_EQ(reopened.getIntegerForKey("com.zup.yulox.patch"), 2);
  EXPECT_EQ(reopened.getIntegerForKey("negative"), -8);
}

TEST_F(KeyValueStoreTest, AbsentKeysReadTheDefault) {
  ASSERT_TRUE(store.open(folder.path().string()));
  EXPECT_FALSE(store.getBoolForKey("never"));
  EXPECT_TRUE(store.getBoolForKey("never", true));
  EXPECT_EQ(store.getIntegerForKey("never"), 0);
  EXPECT_EQ(store.getIntegerForKey("never", 42), 42);
}

TEST_F(KeyValueStoreTest, BoolsAreStoredAsZeroAndOneAndReadAsInts) {
  ASSERT_TRUE(store.open(folder.path().string()));
  ASSERT_TRUE(store.setBoolForKey("yes", true));
  ASSERT_TRUE(store.setBoolForKey("no", false));
  ASSERT_TRUE(store.setIntegerForKey("three", 3));
  EXPECT_EQ(store.getIntegerForKey("yes"), 1);
  EXPECT_EQ(store.getIntegerForKey("no", 5), 0);
  EXPECT_TRUE(store.getBoolForKey("three"));
}

TEST_F(KeyValueStoreTest, KeysAreDataNeverSql) {
  ASSERT_TRUE(store.open(folder.path().string()));
  const std::string key = "x'); DROP TABLE kv; --";
  ASSERT_TRUE(store.setIntegerForKey(key, 9));
  ASSERT_TRUE(store.setIntegerForKey("other", 1));
  EXPECT_EQ(store.getIntegerForKey(key), 9);
  EXPECT_EQ(store.getIntegerForKey("other"), 1);
}

TEST_F(KeyValueStoreTest, TheFileIsReadableWithPlainSqlite) {
  ASSERT_TRUE(store.open(folder.path().string()));
  ASSERT_TRUE(store.setBoolForKey("com.zup.yulox.d.m", true));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'com.zup.yulox.d.m'", -1, &statement, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
  sqlite3_finalize(statement);
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, CreatesAMissingFolder) {
  const fs::path nested = folder.path() / "a" / "b";
  ASSERT_TRUE(store.open(nested.string()));
  EXPECT_TRUE(store.setIntegerForKey("k", 1));
  EXPECT_TRUE(fs::exists(nested / "store.sqlite3"));
}

TEST_F(KeyValueStoreTest, AnUnusableFolderFallsBackToMemory) {
  const std::string blocker = folder.write("file", "not a folder");
  EXPECT_FALSE(store.open(blocker + "/sub"));
  ASSERT_TRUE(store.isOpen());
  EXPECT_TRUE(store.setIntegerForKey("k", 4));
  EXPECT_EQ(store.getIntegerForKey("k"), 4);
}

TEST_F(KeyValueStoreTest, AKilledWriterLosesNothing) {
  constexpr int kKeys = 20;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    KeyValueStore writer;
    bool ok = writer.open(folder.path().string());
    for (int i = 0; ok && i < kKeys; ++i) {
      ok = writer.setIntegerForKey("key" + std::to_string(i), i * 10);
    }
    const char answer = ok ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1 || !ok) {
      _exit(1);
    }
    for (;;) {
      pause();  // killed here, the store still open
    }
  }
  close(ready[1]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(answer, 'y');

  ASSERT_TRUE(store.open(folder.path().string()));
  for (int i = 0; i < kKeys; ++i) {
    EXPECT_EQ(store.getIntegerForKey("key" + std::to_string(i), -1), i * 10) << i;
  }
  EXPECT_TRUE(asideFiles().empty());
}

TEST_F(KeyValueStoreTest, TwoCopiesWriteTheSameFileAtOnce) {
  constexpr int kWrites = 200;
  auto writeMany = [&](KeyValueStore& writer, const std::string& prefix) {
    int failures = 0;
    for (int i = 0; i < kWrites; ++i) {
      failures += writer.setIntegerForKey(prefix + std::to_string(i), i) ? 0 : 1;
      failures += writer.setIntegerForKey("shared", i) ? 0 : 1;
    }
    return failures;
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyValueStore other;
    const bool opened = other.open(folder.path().string());
    _exit(opened ? std::min(writeMany(other, "child"), 100) : 101);
  }
  ASSERT_TRUE(store.open(folder.path().string()));
  EXPECT_EQ(writeMany(store, "parent"), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  for (int i = 0; i < kWrites; ++i) {
    EXPECT_EQ(store.getIntegerForKey("parent" + std::to_string(i), -1), i);
    EXPECT_EQ(store.getIntegerForKey("child" + std::to_string(i), -1), i);
  }
  EXPECT_EQ(store.getIntegerForKey("shared", -1), kWrites - 1);
  EXPECT_TRUE(asideFiles().empty());
}

TEST_F(KeyValueStoreTest, CopiesStartingTogetherShareOneFreshStore) {
  constexpr int kCopies = 4;
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    const fs::path fresh = folder.path() / ("round" + std::to_string(round));
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int copy = 0; copy < kCopies; ++copy) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(start[1]);
        char go = 0;
        (void)read(start[0], &go, 1);  // returns when the parent closes its end: all start at once
        KeyValueStore copyStore;
        const bool ok =
            copyStore.open(fresh.string()) && copyStore.setIntegerForKey("copy" + std::to_string(copy), copy);
        _exit(ok ? 0 : 1);
      }
      children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    KeyValueStore reader;
    ASSERT_TRUE(reader.open(fresh.string()));
    for (int copy = 0; copy < kCopies; ++copy) {
      EXPECT_EQ(reader.getIntegerForKey("copy" + std::to_string(copy), -1), copy) << "round " << round;
    }
    for (const auto& entry : fs::directory_iterator(fresh)) {
      EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
  }
}

struct UnusableFile {
  const char* what;
  const char* sqlBefore;  // run on a fresh database file first, or nullptr to write `bytes`
  const char* bytes;
};

class KeyValueStoreUnusableTest : public KeyValueStoreTest,
                                  public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(KeyValueStoreUnusableTest, SetsTheFileAsideAndStartsAfresh) {
  const UnusableFile& unusable = GetParam();
  if (unusable.sqlBefore != nullptr) {
    runSql(unusable.sqlBefore);
  } else {
    folder.write("store.sqlite3", unusable.bytes);
  }
  const auto before = fs::file_size(file());

  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(store.open(folder.path().string()));
  const std::string messages = ::testing::internal::GetCapturedStderr();

  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(fs::file_size(aside.front()), before);  // kept as it was, for the player to recover
  EXPECT_EQ(messages.rfind("store: ", 0), 0u) << messages;
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
  EXPECT_NE(messages.find(aside.front().filename().string()), std::string::npos) << messages;

  EXPECT_EQ(store.getIntegerForKey("k", -1), -1);
  EXPECT_TRUE(store.setIntegerForKey("k", 3));
  store.close();
  ASSERT_TRUE(store.open(folder.path().string()));
  EXPECT_EQ(store.getIntegerForKey("k"), 3);
  EXPECT_EQ(asideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeyValueStoreUnusableTest,
    ::testing::Values(UnusableFile{"garbage", nullptr,
                                   "this is not a database, just some bytes of text......"},
                      UnusableFile{"foreign", "CREATE TABLE scores(name TEXT, points INTEGER)", nullptr},
                      UnusableFile{"wrongKv", "CREATE TABLE kv(key TEXT, value TEXT)", nullptr}),
    [](const ::testing::TestParamInfo<UnusableFile>& file) { return std::string(file.param.what); });

TEST_F(KeyValueStoreTest, AnEmptyFileBecomesAStore) {
  folder.write("store.sqlite3", "");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(store.open(folder.path().string()));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(store.setBoolForKey("b", true));
  EXPECT_TRUE(asideFiles().empty());
}

TEST(KeyValueStoreFolderTest, DefaultFolderFollowsXdgDataHome) {
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const std::string savedData = oldData != nullptr ? oldData : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome != nullptr ? oldHome : "";

  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(KeyValueStore::defaultFolder("game"), "/data/home/game");
  setenv("HOME", "/home/player", 1);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(KeyValueStore::defaultFolder("game"), "/home/player/.local/share/game");
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(KeyValueStore::defaultFolder("game"), "/home/player/.local/share/game");

  oldData != nullptr ? setenv("XDG_DATA_HOME", savedData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  oldHome != nullptr ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace engine
