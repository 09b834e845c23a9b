#include "engine/platform/KeyValueStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "store.sqlite3";
constexpr auto kOpenWait = std::chrono::milliseconds(2000);  // longest wait for a lock at start-up
constexpr int kRetryMs = 10;     // pause between tries of a setting-up step that was busy
constexpr int kReadWaitMs = 50;  // a read waits this long for a writer of the old journal mode
constexpr int kSetWaitMs = 10;   // a set waits this long for another writer before it keeps the value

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
  int code = SQLITE_OK;
};

bool isCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Attempt failure(sqlite3* db, int code) {
  const int primary = code & 0xff;
  return {isCorruption(code) ? Verdict::unusable : Verdict::failed, sqlite3_errmsg(db),
          primary == SQLITE_BUSY || primary == SQLITE_LOCKED, code};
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

const std::vector<Column>& expectedKvColumns() {
  static const std::vector<Column> columns{{"key", "TEXT", true, true}, {"value", "INTEGER", true, false}};
  return columns;
}

/// True when the kv table is there as it should be: nothing to create.
bool hasKvTable(sqlite3* db) {
  std::vector<Column> columns;
  return readKvColumns(db, columns).verdict == Verdict::ok && columns == expectedKvColumns();
}

/// Makes sure the database holds our kv table: creates it in an empty
/// database, refuses a database that holds something else.
Attempt ensureKvTable(sqlite3* db) {
  std::vector<Column> columns;
  if (auto attempt = readKvColumns(db, columns); attempt.verdict != Verdict::ok) {
    return attempt;
  }
  if (columns == expectedKvColumns()) {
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

/// What keeps values from being written, for the one message about it.
enum class Trouble { none, locked, diskFull, readOnly, other };

struct KeyValueStore::Impl {
  Database db;       // declared first: destroyed after the statements
  Statement select;  // SELECT value FROM kv WHERE key = ?1
  Statement upsert;  // INSERT ... ?1, ?2, replacing an old value
  std::string location;
  bool ready = false;     // set up and prepared; false while the file stayed locked at start-up
  bool readOnly = false;  // opened read-only: values set last for the run
  std::map<std::string, long long> pending;  // set but not written yet; reads see them
  Trouble trouble = Trouble::none;           // the cause last reported
  std::string troubleText;

  /// Opens `location` (a file, or ":memory:") and readies it for use,
  /// waiting for locks until `deadline`. A lock that outlasts it leaves the
  /// store open but not ready (finishOpening tries again).
  Attempt open(const std::string& where, std::chrono::steady_clock::time_point deadline);
  /// Opens `location` read-only (through the write-ahead log when it can,
  /// else the main file as it is).
  Attempt openReadOnly(const std::string& where);
  /// One more try to set up a store left not ready (waiting as the busy
  /// timeout of the moment says).
  bool finishOpening();

private:
  Attempt configure();
  Attempt prepareStatements();
};

Attempt KeyValueStore::Impl::open(const std::string& where, std::chrono::steady_clock::time_point deadline) {
  location = where;
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(location.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db.reset(raw);
  if (code != SQLITE_OK) {
    return {Verdict::failed, raw != nullptr ? sqlite3_errmsg(raw) : "out of memory", false, code};
  }
  sqlite3_extended_result_codes(db.get(), 1);
  // Some steps of setting up (switching to the write-ahead log, its recovery)
  // answer "busy" at once instead of waiting: try again until the deadline.
  Attempt attempt;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    sqlite3_busy_timeout(db.get(), static_cast<int>(std::max<long long>(left.count(), 0)));
    attempt = configure();
    if (!attempt.busy || std::chrono::steady_clock::now() >= deadline) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
  }
  sqlite3_busy_timeout(db.get(), 0);
  if (attempt.verdict != Verdict::ok) {
    return attempt;
  }
  attempt = prepareStatements();
  ready = attempt.verdict == Verdict::ok;
  return attempt;
}

bool KeyValueStore::Impl::finishOpening() {
  if (ready) {
    return true;
  }
  ready = configure().verdict == Verdict::ok && prepareStatements().verdict == Verdict::ok;
  return ready;
}

namespace {

/// `path` as an SQLite file URI that opens the file as it is, unchanged.
std::string immutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02x", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

Attempt KeyValueStore::Impl::openReadOnly(const std::string& where) {
  location = where;
  readOnly = true;
  // Through the log first (it needs its shared-memory file); a folder that
  // cannot hold that file is read as the main file stands.
  for (const bool immutable : {false, true}) {
    select.reset();
    upsert.reset();
    sqlite3* raw = nullptr;
    const std::string name = immutable ? immutableUri(where) : where;
    const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    const int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    db.reset(raw);
    if (code != SQLITE_OK) {
      continue;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kReadWaitMs);
    if (!hasKvTable(db.get())) {
      continue;
    }
    int prepared = SQLITE_OK;
    select = prepare(db.get(), "SELECT value FROM kv WHERE key = ?1", prepared);
    if (prepared == SQLITE_OK) {
      ready = true;
      return {};
    }
  }
  select.reset();
  db.reset();
  return {Verdict::failed, "it cannot be read either"};
}

Attempt KeyValueStore::Impl::configure() {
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
  if (hasKvTable(db.get())) {
    return {};  // nothing to create: no write lock, which another copy may hold for long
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

namespace {

/// Why values cannot be written to the store in `folder`, in the player's
/// words: locked by another process, "disk full", "read-only folder", or
/// SQLite's own.
std::pair<Trouble, std::string> troubleOf(const fs::path& folder, int code, const std::string& message) {
  const int primary = code & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    return {Trouble::locked, "it is locked by another process"};
  }
  struct statvfs info {};
  const bool known = statvfs(folder.c_str(), &info) == 0;
  if (primary == SQLITE_FULL || (known && (info.f_bavail == 0 || info.f_bfree == 0))) {
    return {Trouble::diskFull, "disk full"};
  }
  if (primary == SQLITE_READONLY || (known && (info.f_flag & ST_RDONLY) != 0) ||
      access(folder.c_str(), W_OK) != 0) {
    return {Trouble::readOnly, "read-only folder"};
  }
  return {Trouble::other, message};
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
  static KeyValueStore store;
  return store;
}

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() {
  close();
}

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
  Attempt attempt = impl->open(path.string(), std::chrono::steady_clock::now() + kOpenWait);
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
    attempt = impl->open(path.string(), std::chrono::steady_clock::now() + kOpenWait);
  }
  if (attempt.verdict == Verdict::ok) {
    impl_ = std::move(impl);
    return true;
  }
  if (attempt.busy) {
    // Played on without it: reads give defaults (a map read now stays not done
    // for the run), every later call tries to set it up again, and values set
    // meanwhile are kept until then.
    std::fprintf(
        stderr,
        "store: %s stayed locked by another process for %lld s; playing on without its saved progress, "
        "and new progress is kept and saved when it is free\n",
        path.c_str(),
        static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kOpenWait).count()));
    impl->trouble = Trouble::locked;
    impl->troubleText = "it is locked by another process";
    impl_ = std::move(impl);
    return true;
  }
  const auto [trouble, cause] = troubleOf(folder, attempt.code, attempt.reason);
  impl = std::make_unique<Impl>();
  if (impl->openReadOnly(path.string()).verdict == Verdict::ok) {
    std::fprintf(stderr,
                 "store: cannot write to %s (%s); saved progress shows, but new progress will not be kept\n",
                 path.c_str(), cause.c_str());
    impl->trouble = trouble;
    impl->troubleText = cause;
    impl_ = std::move(impl);
    return false;
  }
  std::fprintf(stderr, "store: cannot open %s (%s); keeping values in memory only\n", path.c_str(),
               cause.c_str());
  useMemory();
  return false;
}

void KeyValueStore::openInMemory() {
  close();
  useMemory();
}

void KeyValueStore::useMemory() {
  impl_ = std::make_unique<Impl>();
  [[maybe_unused]] const Attempt attempt = impl_->open(":memory:", std::chrono::steady_clock::now());
  assert(attempt.verdict == Verdict::ok && "an in-memory database always opens");
}

void KeyValueStore::close() {
  if (impl_) {
    (void)savePending(std::chrono::milliseconds(0));
  }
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

bool KeyValueStore::retryPending() {
  return impl_ == nullptr || commitPending(0);
}

bool KeyValueStore::savePending(std::chrono::milliseconds wait) {
  if (impl_ == nullptr || commitPending(static_cast<int>(wait.count()))) {
    return true;
  }
  std::string keys;
  for (const auto& [key, value] : impl_->pending) {
    keys += (keys.empty() ? "" : ", ") + key + " = " + std::to_string(value);
  }
  std::fprintf(stderr, "store: could not save %s to %s (%s)\n", keys.c_str(), impl_->location.c_str(),
               impl_->troubleText.c_str());
  impl_->pending.clear();
  return false;
}

std::size_t KeyValueStore::pendingCount() const {
  return impl_ != nullptr ? impl_->pending.size() : 0;
}

bool KeyValueStore::isReadOnly() const {
  return impl_ != nullptr && impl_->readOnly;
}

void KeyValueStore::flush() {
  assert(impl_ && "open the store first");
  if (impl_->ready && !impl_->readOnly) {
    sqlite3_wal_checkpoint_v2(impl_->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
}

long long KeyValueStore::read(const std::string& key, long long defaultValue) const {
  assert(impl_ && "open the store first");
  if (const auto kept = impl_->pending.find(key); kept != impl_->pending.end()) {
    return kept->second;
  }
  if (!impl_->finishOpening()) {
    return defaultValue;
  }
  sqlite3_stmt* select = impl_->select.get();
  sqlite3_busy_timeout(impl_->db.get(), kReadWaitMs);
  sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int code = sqlite3_step(select);
  long long value = defaultValue;
  if (code == SQLITE_ROW) {
    value = sqlite3_column_int64(select, 0);
  } else if (code != SQLITE_DONE) {
    std::fprintf(stderr, "store: cannot read \"%s\" (%s)\n", key.c_str(), sqlite3_errmsg(impl_->db.get()));
  }
  sqlite3_reset(select);
  sqlite3_busy_timeout(impl_->db.get(), 0);
  return value;
}

bool KeyValueStore::write(const std::string& key, long long value) {
  assert(impl_ && "open the store first");
  impl_->pending[key] = value;
  return commitPending(kSetWaitMs);
}

// One transaction for every value kept, waiting up to `waitMs` for the lock.
// The first failure of a kind prints one message; the first success after
// trouble says so.
bool KeyValueStore::commitPending(int waitMs) {
  Impl& impl = *impl_;
  if (impl.pending.empty()) {
    return true;
  }
  if (impl.readOnly) {
    return false;  // said at opening
  }
  sqlite3* db = impl.db.get();
  sqlite3_busy_timeout(db, waitMs);
  int code =
      impl.finishOpening() ? sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_BUSY;
  for (auto entry = impl.pending.begin(); code == SQLITE_OK && entry != impl.pending.end(); ++entry) {
    sqlite3_stmt* upsert = impl.upsert.get();
    sqlite3_bind_text(upsert, 1, entry->first.data(), static_cast<int>(entry->first.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(upsert, 2, entry->second);
    const int step = sqlite3_step(upsert);
    code = step == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
    sqlite3_reset(upsert);
  }
  if (code == SQLITE_OK) {
    code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  if (impl.ready && sqlite3_get_autocommit(db) == 0) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_busy_timeout(db, 0);
  if (code != SQLITE_OK) {
    const fs::path folder = fs::path(impl.location).parent_path();
    auto [trouble, cause] = troubleOf(folder, code, impl.ready ? sqlite3_errmsg(db) : "it is not set up");
    if (trouble != impl.trouble) {
      std::fprintf(stderr,
                   "store: cannot save to %s now (%s); progress is kept and saved as soon as it can be\n",
                   impl.location.c_str(), cause.c_str());
      impl.trouble = trouble;
      impl.troubleText = std::move(cause);
    }
    return false;
  }
  if (impl.trouble != Trouble::none) {
    std::fprintf(stderr, "store: saved the progress kept (%zu values) to %s\n", impl.pending.size(),
                 impl.location.c_str());
    impl.trouble = Trouble::none;
    impl.troubleText.clear();
  }
  impl.pending.clear();
  if (commitListener_) {
    commitListener_();
  }
  return true;
}

}  // namespace engine
