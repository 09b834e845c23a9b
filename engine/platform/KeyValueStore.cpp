#include "engine/platform/KeyValueStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "store.sqlite3";
constexpr int kBusyTimeoutMs = 5000;  // how long a writer waits for another copy of the game
constexpr int kRetryMs = 10;          // pause between tries of a setting-up step that was busy

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// How an attempt to open a database file ended.
enum class Verdict {
  ok,
  unusable,  // the file is not a database of ours: set it aside
  failed,    // the file cannot be opened now (permissions, busy, ...): leave it alone
};

struct Attempt {
  Verdict verdict = Verdict::ok;
  std::string reason;  // why it is not ok
  bool busy = false;   // another copy held a lock: worth another try
};

bool isCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Attempt failure(sqlite3* db, int code) {
  const int primary = code & 0xff;
  return {isCorruption(code) ? Verdict::unusable : Verdict::failed, sqlite3_errmsg(db),
          primary == SQLITE_BUSY || primary == SQLITE_LOCKED};
}

Statement prepare(sqlite3* db, const char* sql, int& code) {
  sqlite3_stmt* raw = nullptr;
  code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw);
}

/// Runs a query that answers one text row (a pragma); the row, or a failure.
Attempt queryText(sqlite3* db, const char* sql, std::string& row) {
  int code = SQLITE_OK;
  const Statement statement = prepare(db, sql, code);
  if (code != SQLITE_OK) {
    return failure(db, code);
  }
  code = sqlite3_step(statement.get());
  if (code == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    row = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    return {};
  }
  if (code == SQLITE_DONE) {
    row.clear();
    return {};
  }
  return failure(db, code);
}

Attempt execute(sqlite3* db, const char* sql) {
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return code == SQLITE_OK ? Attempt{} : failure(db, code);
}

struct Column {
  std::string name;
  std::string type;
  bool notNull = false;
  bool primaryKey = false;
  bool operator==(const Column&) const = default;
};

/// The columns of table kv; empty when there is no such table.
Attempt readKvColumns(sqlite3* db, std::vector<Column>& columns) {
  int code = SQLITE_OK;
  const Statement statement = prepare(db, "PRAGMA table_info(kv)", code);
  if (code != SQLITE_OK) {
    return failure(db, code);
  }
  columns.clear();
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    auto text = [&](int column) {
      const unsigned char* value = sqlite3_column_text(statement.get(), column);
      return std::string(value != nullptr ? reinterpret_cast<const char*>(value) : "");
    };
    columns.push_back({text(1), text(2), sqlite3_column_int(statement.get(), 3) != 0,
                       sqlite3_column_int(statement.get(), 5) != 0});
  }
  return code == SQLITE_DONE ? Attempt{} : failure(db, code);
}

/// Makes sure the database holds our kv table: creates it in an empty
/// database, refuses a database that holds something else.
Attempt ensureKvTable(sqlite3* db) {
  std::vector<Column> columns;
  if (auto attempt = readKvColumns(db, columns); attempt.verdict != Verdict::ok) {
    return attempt;
  }
  const std::vector<Column> expected{{"key", "TEXT", true, true}, {"value", "INTEGER", true, false}};
  if (columns == expected) {
    return {};
  }
  if (!columns.empty()) {
    return {Verdict::unusable, "its kv table has other columns"};
  }
  std::string objects;
  if (auto attempt = queryText(db, "SELECT count(*) FROM sqlite_master", objects);
      attempt.verdict != Verdict::ok) {
    return attempt;
  }
  if (objects != "0") {
    return {Verdict::unusable, "it holds other tables and no kv table"};
  }
  return execute(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
}

}  // namespace

struct KeyValueStore::Impl {
  Database db;       // declared first: destroyed after the statements
  Statement select;  // SELECT value FROM kv WHERE key = ?1
  Statement upsert;  // INSERT ... ?1, ?2, replacing an old value

  /// Opens `location` (a file, or ":memory:") and readies it for use.
  Attempt open(const std::string& location);

private:
  Attempt configure(const std::string& location);
  Attempt prepareStatements();
};

Attempt KeyValueStore::Impl::open(const std::string& location) {
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(location.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db.reset(raw);
  if (code != SQLITE_OK) {
    return {Verdict::failed, raw != nullptr ? sqlite3_errmsg(raw) : "out of memory"};
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // Some steps of setting up (switching to the write-ahead log, its recovery)
  // answer "busy" at once instead of waiting: try again for the same time.
  Attempt attempt = configure(location);
  for (int waited = 0; attempt.busy && waited < kBusyTimeoutMs; waited += kRetryMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    attempt = configure(location);
  }
  return attempt.verdict == Verdict::ok ? prepareStatements() : attempt;
}

Attempt KeyValueStore::Impl::configure(const std::string& location) {
  std::string row;
  if (location != ":memory:") {
    if (auto attempt = queryText(db.get(), "PRAGMA journal_mode=WAL", row); attempt.verdict != Verdict::ok) {
      return attempt;
    }
    if (row != "wal") {
      return {Verdict::failed, "the write-ahead log is not available (journal mode " + row + ")"};
    }
    if (auto attempt = execute(db.get(), "PRAGMA synchronous=FULL"); attempt.verdict != Verdict::ok) {
      return attempt;
    }
  }
  if (auto attempt = queryText(db.get(), "PRAGMA quick_check", row); attempt.verdict != Verdict::ok) {
    return attempt;
  }
  if (row != "ok") {
    return {Verdict::unusable, "it is damaged (" + row + ")"};
  }
  // One write transaction around the look and the creation, so two copies of
  // the game starting at once never see each other's half-made schema.
  if (auto attempt = execute(db.get(), "BEGIN IMMEDIATE"); attempt.verdict != Verdict::ok) {
    return attempt;
  }
  Attempt schema = ensureKvTable(db.get());
  if (schema.verdict == Verdict::ok) {
    schema = execute(db.get(), "COMMIT");
  }
  if (sqlite3_get_autocommit(db.get()) == 0) {
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return schema;
}

Attempt KeyValueStore::Impl::prepareStatements() {
  int code = SQLITE_OK;
  select = prepare(db.get(), "SELECT value FROM kv WHERE key = ?1", code);
  if (code != SQLITE_OK) {
    return failure(db.get(), code);
  }
  upsert = prepare(
      db.get(),
      "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      code);
  return code == SQLITE_OK ? Attempt{} : failure(db.get(), code);
}

namespace {

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

/// A name beside `path` that no file has yet: PATH.corrupt-STAMP[-N].
fs::path asideName(const fs::path& path) {
  const std::string base = path.string() + ".corrupt-" + timeStamp();
  fs::path candidate = base;
  std::error_code error;
  for (int n = 2; fs::exists(candidate, error); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

/// Renames the database and its write-ahead log aside; drops the shared-memory
/// index, which is rebuilt. The new name, or nullopt with the reason.
std::optional<fs::path> setAside(const fs::path& path, std::string& reason) {
  const fs::path aside = asideName(path);
  std::error_code error;
  fs::rename(path, aside, error);
  if (error) {
    reason = error.message();
    return std::nullopt;
  }
  const fs::path wal = path.string() + "-wal";
  if (fs::exists(wal, error)) {
    fs::rename(wal, aside.string() + "-wal", error);
  }
  fs::remove(path.string() + "-shm", error);
  return aside;
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
  static KeyValueStore store;
  return store;
}

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::open(const std::string& folder) {
  close();
  std::error_code error;
  if (!folder.empty()) {
    fs::create_directories(folder, error);
  }
  if (folder.empty() || error) {
    std::fprintf(stderr, "store: cannot create the folder \"%s\" (%s); keeping values in memory only\n",
                 folder.c_str(), error ? error.message().c_str() : "no folder given");
    useMemory();
    return false;
  }
  const fs::path path = fs::path(folder) / kFileName;
  auto impl = std::make_unique<Impl>();
  Attempt attempt = impl->open(path.string());
  if (attempt.verdict == Verdict::unusable) {
    impl.reset();  // closes the file before it is renamed
    std::string renameReason;
    const auto aside = setAside(path, renameReason);
    if (!aside) {
      std::fprintf(stderr,
                   "store: %s is not a usable database (%s) and cannot be moved aside (%s); keeping values "
                   "in memory only\n",
                   path.c_str(), attempt.reason.c_str(), renameReason.c_str());
      useMemory();
      return false;
    }
    std::fprintf(stderr,
                 "store: %s was not a usable database (%s); moved it to %s and started a fresh store\n",
                 path.c_str(), attempt.reason.c_str(), aside->c_str());
    impl = std::make_unique<Impl>();
    attempt = impl->open(path.string());
  }
  if (attempt.verdict != Verdict::ok) {
    std::fprintf(stderr, "store: cannot open %s (%s); keeping values in memory only\n", path.c_str(),
                 attempt.reason.c_str());
    useMemory();
    return false;
  }
  impl_ = std::move(impl);
  return true;
}

void KeyValueStore::openInMemory() {
  close();
  useMemory();
}

void KeyValueStore::useMemory() {
  impl_ = std::make_unique<Impl>();
  [[maybe_unused]] const Attempt attempt = impl_->open(":memory:");
  assert(attempt.verdict == Verdict::ok && "an in-memory database always opens");
}

void KeyValueStore::close() {
  impl_.reset();
}

std::string KeyValueStore::defaultFolder(const std::string& name) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') {
    return (fs::path(dataHome) / name).string();
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return home != nullptr ? (fs::path(home) / ".local" / "share" / name).string() : std::string();
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
  return read(key, defaultValue ? 1 : 0) != 0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
  const long long value = read(key, defaultValue);
  return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) {
  return write(key, value ? 1 : 0);
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int value) {
  return write(key, value);
}

void KeyValueStore::flush() {
  assert(impl_ && "open the store first");
  sqlite3_wal_checkpoint_v2(impl_->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

long long KeyValueStore::read(const std::string& key, long long defaultValue) const {
  assert(impl_ && "open the store first");
  sqlite3_stmt* select = impl_->select.get();
  sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int code = sqlite3_step(select);
  long long value = defaultValue;
  if (code == SQLITE_ROW) {
    value = sqlite3_column_int64(select, 0);
  } else if (code != SQLITE_DONE) {
    std::fprintf(stderr, "store: cannot read \"%s\" (%s)\n", key.c_str(), sqlite3_errmsg(impl_->db.get()));
  }
  sqlite3_reset(select);
  return value;
}

bool KeyValueStore::write(const std::string& key, long long value) {
  assert(impl_ && "open the store first");
  sqlite3_stmt* upsert = impl_->upsert.get();
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(upsert, 2, value);
  const int code = sqlite3_step(upsert);
  if (code != SQLITE_DONE) {
    std::fprintf(stderr, "store: cannot write \"%s\" (%s)\n", key.c_str(), sqlite3_errmsg(impl_->db.get()));
  }
  sqlite3_reset(upsert);
  return code == SQLITE_DONE;
}

}  // namespace engine
