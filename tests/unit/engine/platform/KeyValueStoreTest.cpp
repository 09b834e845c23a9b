/*
 * Tests a key-value store kept in an SQLite file, from plain reads and writes to killed writers,
 * locked files and folders that refuse writes. Other processes are real ones made with fork, and
 * pipes tell the parent when a child has reached the point under test. A set returns true once its
 * value is saved; when the file is locked or unwritable it returns false and the value is kept in
 * memory, to be written by a later set, retryPending or savePending. Tests therefore reopen the
 * store or use a second connection to prove that a value reached the file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/platform/KeyValueStore.h"
#include "tests/unit/engine/platform/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder and a store that is not open yet, so it can prepare the
// file first.
class KeyValueStoreTest : public ::testing::Test {
protected:
  [[nodiscard]] fs::path file() const { return folder.path() / "store.sqlite3"; }

  /// Files of the folder whose name starts with "store.sqlite3.corrupt-".
  [[nodiscard]] std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      // A set-aside database can have its write-ahead log beside it under the same prefix.
      // Skipping that one makes the count the number of stores set aside.
      if (name.starts_with("store.sqlite3.corrupt-") && !name.ends_with("-wal")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  /// Runs `sql` on the store's file with a connection of its own.
  void runSql(const std::string& sql) const {
    // Must run while the store is closed or not yet open if the SQL is to prepare the file the
    // store will find. SQLite creates the file when it is absent.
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

  // A second object has no memory of the first, so what it reads comes from the file.
  KeyValueStore reopened;
  ASSERT_TRUE(reopened.open(folder.path().string()));
  EXPECT_TRUE(reopened.getBoolForKey("com.zup.yulox.d.first"));
  // The default is the opposite of the stored value, so a false here can only come from the store.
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

// Both types share one integer column. A bool reads as 0 or 1, and a number other than 0, such as
// 3, reads as true.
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
  // Pasted into a statement, the quote would end the string and the rest would drop the table.
  // Bound as a parameter it is just an odd key.
  const std::string key = "x'); DROP TABLE kv; --";
  ASSERT_TRUE(store.setIntegerForKey(key, 9));
  // Writing and reading a second key shows that the table is still there.
  ASSERT_TRUE(store.setIntegerForKey("other", 1));
  EXPECT_EQ(store.getIntegerForKey(key), 9);
  EXPECT_EQ(store.getIntegerForKey("other"), 1);
}

TEST_F(KeyValueStoreTest, TheFileIsReadableWithPlainSqlite) {
  ASSERT_TRUE(store.open(folder.path().string()));
  ASSERT_TRUE(store.setBoolForKey("com.zup.yulox.d.m", true));
  // The store stays open meanwhile, so this also shows that a separate connection can read what a
  // set has just written.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'com.zup.yulox.d.m'", -1, &statement, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
  sqlite3_finalize(statement);
  // The journal mode "wal" is recorded in the database file, so a fresh connection reports the
  // mode the store chose.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  // SQLite returns text as unsigned char and owns it until the statement is finalized, so the
  // comparison comes first.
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
  // A plain file stands where a parent folder is needed, so creating "sub" below it fails for
  // every user, root included.
  const std::string blocker = folder.write("file", "not a folder");
  // open returns false although the store is usable afterwards: the result tells whether values
  // will last, isOpen whether calls work.
  EXPECT_FALSE(store.open(blocker + "/sub"));
  ASSERT_TRUE(store.isOpen());
  EXPECT_TRUE(store.setIntegerForKey("k", 4));
  EXPECT_EQ(store.getIntegerForKey("k"), 4);
}

// The child writes 20 values, reports and waits; the parent then kills it. SIGKILL leaves no
// chance for a destructor, flush or close, so each value must already be in the file or its
// write-ahead log when its set returns.
TEST_F(KeyValueStoreTest, AKilledWriterLosesNothing) {
  constexpr int kKeys = 20;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Each side closes the pipe end it does not use. If the parent kept the write end, its read
    // would wait forever for a child that died without answering.
    close(ready[0]);
    KeyValueStore writer;
    bool ok = writer.open(folder.path().string());
    for (int i = 0; ok && i < kKeys; ++i) {
      ok = writer.setIntegerForKey("key" + std::to_string(i), i * 10);
    }
    const char answer = ok ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1 || !ok) {
      // _exit skips the exit handlers and stream buffers copied from the parent, so the child does
      // not finish the test program a second time.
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
  // The parent has read the answer by now, so all the writes were made before the kill.
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms that the child died from the signal and did not leave through _exit(1).
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(answer, 'y');

  ASSERT_TRUE(store.open(folder.path().string()));
  for (int i = 0; i < kKeys; ++i) {
    // The default of -1 is not among the values written, which run from 0 to 190, so a lost key
    // cannot pass for a saved one.
    EXPECT_EQ(store.getIntegerForKey("key" + std::to_string(i), -1), i * 10) << i;
  }
  // The leftover log of a killed process must not be taken for damage.
  EXPECT_TRUE(asideFiles().empty());
}

// A set that meets the other copy's lock keeps its value and writes it with
// a later one; nothing is lost once both have saved what they kept.
TEST_F(KeyValueStoreTest, TwoCopiesWriteTheSameFileAtOnce) {
  constexpr int kWrites = 200;
  auto writeMany = [&](KeyValueStore& writer, const std::string& prefix) {
    // The results are ignored on purpose: false means that the value is kept for later, and
    // savePending then has up to 5 s to write what is left.
    for (int i = 0; i < kWrites; ++i) {
      (void)writer.setIntegerForKey(prefix + std::to_string(i), i);
      (void)writer.setIntegerForKey("shared", i);
    }
    return writer.savePending(std::chrono::seconds(5)) ? 0 : 1;
  };
  // The fork comes before either store is opened, because an SQLite connection may not be carried
  // into a child process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyValueStore other;
    const bool opened = other.open(folder.path().string());
    // The exit code tells the cases apart: 0 all saved, 1 values left over, 101 the store did not
    // open.
    _exit(opened ? writeMany(other, "child") : 101);
  }
  ASSERT_TRUE(store.open(folder.path().string()));
  EXPECT_EQ(writeMany(store, "parent"), 0);
  int status = 0;
  // Waiting for the child first ensures that its last writes are in the file before they are read
  // here.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  for (int i = 0; i < kWrites; ++i) {
    EXPECT_EQ(store.getIntegerForKey("parent" + std::to_string(i), -1), i);
    EXPECT_EQ(store.getIntegerForKey("child" + std::to_string(i), -1), i);
  }
  // Both writers end with 199 for this key, so the result does not depend on who was last.
  EXPECT_EQ(store.getIntegerForKey("shared", -1), kWrites - 1);
  EXPECT_TRUE(asideFiles().empty());
}

// Repeats the race to create the store ten times, each time in a new folder that does not exist
// yet. Four processes create the folder, the file and its table together; each must get its value
// in, and none may take a half-made file for a damaged one.
TEST_F(KeyValueStoreTest, CopiesStartingTogetherShareOneFreshStore) {
  constexpr int kCopies = 4;
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    const fs::path fresh = folder.path() / ("round" + std::to_string(round));
    // The pipe is a starting gate. Nothing is written to it: a read returns at end of file, which
    // comes when the last write end is closed.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int copy = 0; copy < kCopies; ++copy) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // Each child has inherited the write end. One copy left open would keep the gate shut for
        // all of them.
        close(start[1]);
        char go = 0;
        (void)read(start[0], &go, 1);  // returns when the parent closes its end: all start at once
        KeyValueStore copyStore;
        // A set that met a lock returns false but keeps its value, so saving it within 5 s counts
        // as success too.
        const bool ok = copyStore.open(fresh.string()) &&
                        (copyStore.setIntegerForKey("copy" + std::to_string(copy), copy) ||
                         copyStore.savePending(std::chrono::seconds(5)));
        _exit(ok ? 0 : 1);
      }
      children.push_back(child);
    }
    close(start[0]);
    // The parent holds the last write end, so this releases the waiting children together.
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

// A file the store cannot use, made in one of two ways: by SQL for a proper database with the
// wrong content, or from raw bytes.
struct UnusableFile {
  const char* what;
  const char* sqlBefore;  // run on a fresh database file first, or nullptr to write `bytes`
  const char* bytes;
};

// Shown by its name in the test names (gtest would print its bytes).
void PrintTo(const UnusableFile& c, std::ostream* os) {
  *os << c.what;
}

class KeyValueStoreUnusableTest : public KeyValueStoreTest,
                                  public ::testing::WithParamInterface<UnusableFile> {};

// An unusable file must be renamed, not overwritten or deleted, and reported once with its new
// name. The store then starts empty in its place and works normally.
TEST_P(KeyValueStoreUnusableTest, SetsTheFileAsideAndStartsAfresh) {
  const UnusableFile& unusable = GetParam();
  if (unusable.sqlBefore != nullptr) {
    runSql(unusable.sqlBefore);
  } else {
    folder.write("store.sqlite3", unusable.bytes);
  }
  // Taken before opening, since the renamed file must still have this size.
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

  // The new store holds nothing yet, so the default comes back.
  EXPECT_EQ(store.getIntegerForKey("k", -1), -1);
  EXPECT_TRUE(store.setIntegerForKey("k", 3));
  store.close();
  ASSERT_TRUE(store.open(folder.path().string()));
  EXPECT_EQ(store.getIntegerForKey("k"), 3);
  // Opening again finds a good store and sets nothing more aside.
  EXPECT_EQ(asideFiles().size(), 1u);
}

// Text that is no database, a database without the table kv, and a table kv whose columns do not
// fit: value is text and key is no primary key.
INSTANTIATE_TEST_SUITE_P(
    Files, KeyValueStoreUnusableTest,
    ::testing::Values(UnusableFile{"garbage", nullptr,
                                   "this is not a database, just some bytes of text......"},
                      UnusableFile{"foreign", "CREATE TABLE scores(name TEXT, points INTEGER)", nullptr},
                      UnusableFile{"wrongKv", "CREATE TABLE kv(key TEXT, value TEXT)", nullptr}),
    [](const ::testing::TestParamInfo<UnusableFile>& file) { return std::string(file.param.what); });

// SQLite treats a file of zero bytes as a new, empty database, so there is nothing to rescue: no
// message and nothing set aside.
TEST_F(KeyValueStoreTest, AnEmptyFileBecomesAStore) {
  folder.write("store.sqlite3", "");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(store.open(folder.path().string()));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(store.setBoolForKey("b", true));
  EXPECT_TRUE(asideFiles().empty());
}

// --- another process holding the lock ---------------------------------------------------

/// A second process that holds `BEGIN EXCLUSIVE` on a store file for a while.
class LockHolder {
public:
  /// Returns once the lock is taken.
  LockHolder(const fs::path& file, std::chrono::milliseconds hold) {
    int ready[2];
    if (pipe(ready) != 0) return;
    // Forks so that the lock belongs to another process. The hold time starts in the child once
    // the lock is taken, so it runs while the test works.
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]);
      sqlite3* db = nullptr;
      // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first
      // statement that needs it.
      const bool locked = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                          sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
      const char answer = locked ? 'y' : 'n';
      (void)write(ready[1], &answer, 1);
      // The answer goes out before the sleep, so the constructor returns at the start of the hold
      // and not at its end.
      std::this_thread::sleep_for(hold);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(locked ? 0 : 1);
    }
    close(ready[1]);
    char answer = 0;
    // A child that ends early closes the pipe and read returns 0, so a failed start shows as
    // locked() being false. Tests check that before they rely on the lock.
    locked_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
  }
  // Waits for the rest of the hold, so a test that ends early leaves no child behind to lock a
  // file in a folder being removed.
  ~LockHolder() { finish(); }
  // A copy would share the child and wait for it a second time.
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  [[nodiscard]] bool locked() const { return locked_; }
  /// Waits until the holder has let go and ended.
  void finish() {
    // After the first call child_ is -1, so a later call, such as the destructor's, does nothing.
    // The check matters because waitpid with -1 would wait for any child.
    if (child_ > 0) {
      int status = 0;
      waitpid(child_, &status, 0);
      child_ = -1;
    }
  }

private:
  pid_t child_ = -1;
  bool locked_ = false;
};

// The steady clock does not jump when the system time is set, so the limits in the tests below
// hold.
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// On a store in the write-ahead log (as the game leaves it), another writer's
// lock stops no read: the store opens at once, a set keeps its value without
// waiting, and the value is written as soon as the lock is gone.
TEST_F(KeyValueStoreTest, ALockedStoreKeepsSetsAndWritesThemWhenFree) {
  ASSERT_TRUE(store.open(folder.path().string()));
  ASSERT_TRUE(store.setIntegerForKey("saved", 7));
  // Closing leaves a finished store on disk, already in write-ahead mode, for the holder to lock
  // and for the next open to find.
  store.close();

  LockHolder holder(file(), std::chrono::milliseconds(1500));
  ASSERT_TRUE(holder.locked());
  ::testing::internal::CaptureStderr();
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(store.open(folder.path().string()));
  EXPECT_EQ(store.getIntegerForKey("saved"), 7);
  // false means not saved yet. The value still counts, as the reads below show.
  EXPECT_FALSE(store.setBoolForKey("com.zup.yulox.d.one", true));
  EXPECT_FALSE(store.setIntegerForKey("zup.yulox.rate.c", 3));
  EXPECT_FALSE(store.retryPending());
  // Half a second is well below the 1.5 s hold, so a call that waited for the lock would fail
  // here.
  EXPECT_LT(secondsSince(start), 0.5) << "no call waits for the lock";
  EXPECT_TRUE(store.getBoolForKey("com.zup.yulox.d.one")) << "a kept value reads back";
  EXPECT_EQ(store.pendingCount(), 2u);

  // Blocks until the holder has committed and ended; from here on the file is free.
  holder.finish();
  EXPECT_TRUE(store.retryPending());
  const std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("locked by another process"), std::string::npos) << messages;
  EXPECT_NE(messages.find("saved the progress kept (2 values)"), std::string::npos) << messages;
  // Reopening drops whatever was held in memory, so the last two reads prove that the kept values
  // are in the file.
  store.close();
  ASSERT_TRUE(store.open(folder.path().string()));
  EXPECT_TRUE(store.getBoolForKey("com.zup.yulox.d.one"));
  EXPECT_EQ(store.getIntegerForKey("zup.yulox.rate.c"), 3);
}

// The listener (the browser build copies the file to lasting storage there)
// hears of every write that reached the file, and of none that did not.
TEST_F(KeyValueStoreTest, TheCommitListenerHearsOfEachWriteThatReachedTheFile) {
  int commits = 0;
  // Set before the first open and not again, so it must also outlast the close and reopen further
  // down.
  store.setCommitListener([&commits] { ++commits; });
  ASSERT_TRUE(store.open(folder.path().string()));
  ASSERT_TRUE(store.setBoolForKey("com.zup.yulox.d.one", true));
  ASSERT_TRUE(store.setIntegerForKey("zup.yulox.rate.c", 1));
  // Two sets make two calls, which means that creating the store while opening it was not
  // reported.
  EXPECT_EQ(commits, 2);
  // With nothing pending a retry counts as success, but it does not call the listener.
  EXPECT_TRUE(store.retryPending());
  EXPECT_EQ(commits, 2) << "nothing kept, nothing written";
  store.close();

  LockHolder holder(file(), std::chrono::milliseconds(1500));
  ASSERT_TRUE(holder.locked());
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(store.open(folder.path().string()));
  EXPECT_FALSE(store.setBoolForKey("com.zup.yulox.d.two", true));
  EXPECT_EQ(commits, 2) << "a set kept back is no write";
  holder.finish();
  EXPECT_TRUE(store.retryPending());
  (void)::testing::internal::GetCapturedStderr();
  EXPECT_EQ(commits, 3) << "the kept value written later";
}

// A lock that outlasts the wait at exit: savePending gives up after its wait
// and names every value it could not save.
TEST_F(KeyValueStoreTest, SavingAtExitNamesWhatALongLockKeptOut) {
  ASSERT_TRUE(store.open(folder.path().string()));
  // Held for 3 s, far longer than the 0.4 s that savePending is given below.
  LockHolder holder(file(), std::chrono::seconds(3));
  ASSERT_TRUE(holder.locked());
  EXPECT_FALSE(store.setBoolForKey("com.zup.yulox.d.lost", true));
  ::testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(store.savePending(std::chrono::milliseconds(400)));
  const double waited = secondsSince(start);
  const std::string messages = ::testing::internal::GetCapturedStderr();
  // The lower limit shows that it really kept trying; the upper one, half of the hold, shows that
  // it gave up instead of waiting for the lock to end.
  EXPECT_GE(waited, 0.3);
  EXPECT_LT(waited, 1.5);
  // A bool is named by its stored number, so true appears as 1.
  EXPECT_NE(messages.find("could not save com.zup.yulox.d.lost = 1"), std::string::npos) << messages;
  EXPECT_NE(messages.find("locked by another process"), std::string::npos) << messages;
  // After the report the value is given up, so it is not tried or named again.
  EXPECT_EQ(store.pendingCount(), 0u);
}

// A store file in the old journal mode, locked: even reads wait for it. The
// store opens after about 2 s, plays on with defaults and kept values, and
// sets itself up, showing the saved values, once the lock is gone.
TEST_F(KeyValueStoreTest, AStoreLockedAtStartUpOpensLateAndLosesNothing) {
  // Made by hand because a store that had been opened would already be in write-ahead mode.
  // SQLite's default journal lets an exclusive lock shut out readers too.
  runSql(
      "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
      "INSERT INTO kv VALUES('saved', 5)");
  LockHolder holder(file(), std::chrono::milliseconds(3000));
  ASSERT_TRUE(holder.locked());
  ::testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(store.open(folder.path().string()));
  const double opening = secondsSince(start);
  EXPECT_GE(opening, 1.5);
  // Less than the 3 s hold, so open returned while the file was still locked.
  EXPECT_LT(opening, 2.8);
  EXPECT_EQ(store.getIntegerForKey("saved", -1), -1) << "locked: nothing to read yet";
  EXPECT_FALSE(store.setIntegerForKey("new", 9));
  // The kept value reads back even though the store has not been able to read its file.
  EXPECT_EQ(store.getIntegerForKey("new"), 9);
  holder.finish();
  // One retry now does both jobs: it finishes the setup that open had to leave and writes the kept
  // value.
  EXPECT_TRUE(store.retryPending());
  EXPECT_EQ(store.getIntegerForKey("saved", -1), 5);
  const std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("stayed locked by another process"), std::string::npos) << messages;
  store.close();
  ASSERT_TRUE(store.open(folder.path().string()));
  EXPECT_EQ(store.getIntegerForKey("new"), 9);
}

// --- folders that take no writes ---------------------------------------------------------

/// A small tmpfs at a fresh folder, for a folder that is read-only or full;
/// mounting needs root (as CI runs), so tests skip without it.
class SmallTmpfs {
public:
  explicit SmallTmpfs(const fs::path& at) : path_(at) {
    fs::create_directories(at);
    // 256 KB is small enough to fill at once. A failed mount is remembered rather than reported,
    // and callers ask mounted().
    mounted_ = mount("tmpfs", at.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~SmallTmpfs() {
    // MNT_DETACH removes the mount even while a file in it is open, as can happen when a failed
    // assertion ends the test early.
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  [[nodiscard]] bool mounted() const { return mounted_; }
  [[nodiscard]] bool makeReadOnly() const {
    // Changes the existing mount in place, so the files already in it stay. The kernel refuses
    // this while a file there is open for writing.
    return mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
  }
  /// Fills the file system with one file until no byte is left.
  void fill() const {
    std::FILE* filler = std::fopen((path_ / "filler").c_str(), "wb");
    if (filler == nullptr) return;
    const std::string block(4096, 'x');
    // Flushing each block passes it on to the kernel, where a full disk shows. Without it the data
    // could sit in the stream's buffer and the failure would appear late.
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }

private:
  fs::path path_;
  bool mounted_ = false;
};

// The folder's trouble and the words expected in the message. what names the test and also selects
// the way the folder is prepared.
struct StoppedFolder {
  const char* what;
  const char* cause;  // in the store's message
};

class KeyValueStoreStoppedFolderTest : public KeyValueStoreTest,
                                       public ::testing::WithParamInterface<StoppedFolder> {};

// Saved progress shows; new values last for the run; the message says why.
TEST_P(KeyValueStoreStoppedFolderTest, SavedValuesShowAndNewOnesAreNotKept) {
  const fs::path data = folder.path() / "data";
  SmallTmpfs tmpfs(data);
  // Wrapped in a std::string because comparing two char pointers would compare addresses, not
  // text.
  const bool full = std::string(GetParam().what) == "full";
  // Without root, the read-only case can still use ordinary permissions on a plain folder. A full
  // disk has no such substitute, so that case is skipped.
  if (!tmpfs.mounted()) {
    if (full) GTEST_SKIP() << "a full folder needs a small tmpfs, which needs root";
    fs::create_directories(data);
  }
  // One value is saved while the folder still takes writes, so there is progress to show later.
  ASSERT_TRUE(store.open(data.string()));
  ASSERT_TRUE(store.setBoolForKey("com.zup.yulox.d.saved", true));
  // The store must be closed before the folder changes, or its open files would block the
  // read-only remount.
  store.close();
  if (full) {
    tmpfs.fill();
  } else if (tmpfs.mounted()) {
    ASSERT_TRUE(tmpfs.makeReadOnly());
  } else {
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    // Some users, root above all, may write whatever the permission bits say, so the case would
    // test nothing.
    if (access(data.c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes into read-only folders";
  }

  ::testing::internal::CaptureStderr();
  (void)store.open(data.string());
  EXPECT_TRUE(store.getBoolForKey("com.zup.yulox.d.saved")) << "saved progress shows";
  // The set reports failure, yet the value reads back until the store is closed.
  EXPECT_FALSE(store.setBoolForKey("com.zup.yulox.d.new", true));
  EXPECT_TRUE(store.getBoolForKey("com.zup.yulox.d.new")) << "for the rest of the run";
  // Closed while the output is still captured, so a report about unsaved values made on closing is
  // included.
  store.close();
  const std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find(GetParam().cause), std::string::npos) << messages;
  EXPECT_NE(messages.find("could not save com.zup.yulox.d.new"), std::string::npos) << messages;
  std::error_code error;
  // Gives the folder its permissions back so that it can be removed. The overload with an error
  // code does not throw when the mount refuses.
  fs::permissions(data, fs::perms::owner_all, error);  // a read-only mount keeps its own
}

INSTANTIATE_TEST_SUITE_P(Folders, KeyValueStoreStoppedFolderTest,
                         ::testing::Values(StoppedFolder{"readOnly", "read-only folder"},
                                           StoppedFolder{"full", "disk full"}),
                         [](const ::testing::TestParamInfo<StoppedFolder>& folder) {
                           return std::string(folder.param.what);
                         });

// Walks through the choice of folder: an absolute XDG_DATA_HOME wins, otherwise .local/share under
// HOME is used.
TEST(KeyValueStoreFolderTest, DefaultFolderFollowsXdgDataHome) {
  const char* oldData = std::getenv("XDG_DATA_HOME");
  // Copied at once, because a later setenv may invalidate the pointer from getenv. The pointer
  // itself is kept just to tell an unset variable from an empty one.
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

  // The environment belongs to the whole process, so later tests need it back as it was, with
  // unset variables unset again.
  oldData != nullptr ? setenv("XDG_DATA_HOME", savedData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  oldHome != nullptr ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace engine
