#pragma once

#include <memory>
#include <string>

namespace engine {

/// The persistent key-value store: bools and ints by string key, in an SQLite
/// database `store.sqlite3` in the data folder, table
/// `kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)` (bools as 0/1).
/// Every set is its own committed transaction (WAL, synchronous=FULL): a
/// process killed after a set returns loses nothing. Absent keys read false/0.
/// A file that is not a usable database is renamed aside and a fresh store
/// starts (one "store:" message on stderr). Without a usable folder the store
/// keeps values in memory only (one message).
class KeyValueStore {
public:
  /// The process-wide store. `open` must have been called (the program does it
  /// at start; tests may open any folder).
  static KeyValueStore& instance();

  /// Opens (creating if needed) the store in `folder`; closes any open one.
  bool open(const std::string& folder);
  void close();
  /// The folder of the user's data: $XDG_DATA_HOME/yulox or ~/.local/share/yulox.
  [[nodiscard]] static std::string defaultFolder();

  [[nodiscard]] bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
  [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  /// Makes every set durable. Sets are committed already; kept for callers
  /// that flush after writing.
  void flush();

  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
