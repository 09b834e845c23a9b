// The key-value store's committed sets per second, beside a baseline of the
// same inserts into the same kind of database inside one transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchReport.h"
#include "engine/platform/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

/// A fresh folder for one benchmark, removed afterwards.
class BenchFolder {
public:
  BenchFolder() {
    // mkdtemp fills in the six X's inside this buffer, so the pattern has to be a writable string
    // and not a literal.
    std::string pattern = (fs::temp_directory_path() / "yulox-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~BenchFolder() {
    std::error_code error;
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    fs::remove_all(path_, error);
  }
  // A copy would remove the same folder a second time, perhaps while the other object still uses
  // it.
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

// Keys repeat after 1000 calls: 0 and 1000 both give the key ending in "map0". The first 1000 sets
// insert rows, and later ones update them, so the table stops growing.
std::string keyFor(long long i) {
  return "com.zup.yulox.d.map" + std::to_string(i % 1000);
}

void committedSets(benchmark::State& state) {
  // Declared before the store so that it is destroyed after it, and the folder outlives the
  // store's use of it.
  BenchFolder folder;
  engine::KeyValueStore store;
  if (!store.open(folder.path().string())) {
    state.SkipWithError("cannot open the store");
    return;
  }
  long long i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.setIntegerForKey(keyFor(i), static_cast<int>(i)));
    ++i;
  }
  // One set per iteration; the library turns this count into the items_per_second that main reads.
  state.SetItemsProcessed(state.iterations());
}

/// The same upserts into a database set up like the store's (WAL,
/// synchronous=FULL), all in one transaction committed at the end.
void oneTransaction(benchmark::State& state) {
  BenchFolder folder;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  const std::string file = (folder.path() / "store.sqlite3").string();
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                   "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
                   nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db,
                         "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &upsert, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  // BEGIN and COMMIT stand outside the timed loop, so the rate covers the upserts alone.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  long long i = 0;
  for (auto _ : state) {
    const std::string key = keyFor(i);
    // SQLITE_TRANSIENT makes SQLite copy the text, as the key dies with this iteration while the
    // binding stays until the next one.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(upsert, 2, i);
    benchmark::DoNotOptimize(sqlite3_step(upsert));
    // A stepped statement must be reset before its parameters can be bound again.
    sqlite3_reset(upsert);
    ++i;
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  state.SetItemsProcessed(state.iterations());
  // The statement goes first: sqlite3_close refuses a connection that still has unfinalized
  // statements.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}

// Wall time counts the waits for the disk, which CPU time would leave out.
BENCHMARK(committedSets)->Name("store/committed_set")->MinTime(1.0)->UseRealTime();
BENCHMARK(oneTransaction)->Name("store/one_transaction_baseline")->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchResults results = bench::runAndReport(argc, argv);
  const double committed = results.counter("store/committed_set", "items_per_second");  // sets a second
  const double baseline =
      results.counter("store/one_transaction_baseline", "items_per_second");  // inserts a second
  // Both rates must be positive, which also keeps the quotient's divisor from being zero.
  if (committed > 0.0 && baseline > 0.0) {
    std::printf("committed sets per second: %.0f\n", committed);
    std::printf("one transaction: %.0f inserts per second, %.1f times the committed sets\n", baseline,
                baseline / committed);
  }
  return 0;
}
