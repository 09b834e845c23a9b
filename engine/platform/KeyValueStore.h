#pragma once

#include <memory>
#include <string>

namespace engine {

/// The persistent key-value store: bools and ints by string key, in the SQLite
/// database `store.sqlite3` of the data folder, table
/// `kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)` (bools as 0/1),
/// so players and tools can read it with the sqlite3 command.
///
/// Every set is its own committed transaction in WAL mode with
/// synchronous=FULL: a process killed after a set returns has lost nothing, and
/// a power cut leaves the old or the new value. Another running copy of the
/// game may use the same file: writers wait for each other (up to 5 s).
/// A file that is not a usable database (not SQLite, corrupt, or without our
/// kv table) is renamed aside to `store.sqlite3.corrupt-YYYYMMDD-HHMMSS` and a
/// fresh store starts, with one "store:" message on stderr. Without a usable
/// folder or file the store keeps values in memory only (one message).
class KeyValueStore {
public:
  /// The process-wide store. The program opens it at start; tests open any
  /// folder or openInMemory. Using a store that was never opened is an error.
  static KeyValueStore& instance();

  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// Opens the store in `folder`, creating the folder and the database when
  /// missing; closes any open one first. False when it fell back to memory.
  bool open(const std::string& folder);
  /// Opens an empty store that lives in memory until it is closed.
  void openInMemory();
  /// Closes the database (sets are committed already). Idempotent.
  void close();
  [[nodiscard]] bool isOpen() const { return impl_ != nullptr; }
  /// The data folder of program `name` (a plain folder name):
  /// $XDG_DATA_HOME/<name>, else ~/.local/share/<name>; "" without a home.
  [[nodiscard]] static std::string defaultFolder(const std::string& name);

  /// The stored value, or `defaultValue` when the key was never written.
  [[nodiscard]] bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
  [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
  /// Stores and commits the value; false (with one "store:" message) when the
  /// write failed. Callers that do not care may ignore the result.
  bool setBoolForKey(const std::string& key, bool value);
  bool setIntegerForKey(const std::string& key, int value);
  /// Sets are durable already; this also copies the write-ahead log into the
  /// main file when no other copy is reading.
  void flush();

private:
  struct Impl;

  void useMemory();
  [[nodiscard]] long long read(const std::string& key, long long defaultValue) const;
  bool write(const std::string& key, long long value);

  std::unique_ptr<Impl> impl_;  // null while closed
};

}  // namespace engine
