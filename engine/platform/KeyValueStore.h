#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

/// The persistent key-value store: bools and ints by string key, in the SQLite
/// database `store.sqlite3` of the data folder, table
/// `kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)` (bools as 0/1),
/// so players and tools can read it with the sqlite3 command.
///
/// Every set is its own committed transaction in WAL mode with
/// synchronous=FULL: a process killed after a set returns true has lost
/// nothing, and a power cut leaves the old or the new value. Another running
/// copy of the game (or any program) may use the same file. No call waits for
/// it long: opening waits at most about 2 s for a lock, a set at most about 10
/// ms. A value that cannot be written now is kept (reads see it) and written
/// by the next set or retryPending as soon as the file is free; savePending
/// waits for that at exit and names what could not be saved. One "store:"
/// message names each cause of trouble (locked by another process, disk full,
/// read-only folder) when it starts, one when it is over.
/// A file that cannot be opened for writing (read-only folder, full disk) is
/// opened read-only: saved values show, new ones live in memory for the run.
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
  /// Tries once more to write the values kept (savePending without a wait),
  /// names those it could not save, and closes the database. Idempotent.
  void close();
  [[nodiscard]] bool isOpen() const { return impl_ != nullptr; }
  /// The data folder of program `name` (a plain folder name):
  /// $XDG_DATA_HOME/<name>, else ~/.local/share/<name>; "" without a home.
  [[nodiscard]] static std::string defaultFolder(const std::string& name);

  /// The stored value, or `defaultValue` when the key was never written.
  [[nodiscard]] bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
  [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
  /// Stores and commits the value; false when it could not be written now
  /// (it is then kept and written later, see retryPending). Callers that do
  /// not care may ignore the result.
  bool setBoolForKey(const std::string& key, bool value);
  bool setIntegerForKey(const std::string& key, int value);
  /// Tries once, without waiting, to write the values kept; the frame loop
  /// calls it a few times a second. True when nothing is left to write.
  bool retryPending();
  /// Tries to write the values kept, waiting up to `wait` for another process
  /// to free the file; then names on stderr every value it could not save and
  /// forgets them. True when nothing was lost.
  bool savePending(std::chrono::milliseconds wait);
  /// The number of values kept and not yet written.
  [[nodiscard]] std::size_t pendingCount() const;
  /// True when the store was opened read-only (new values last for the run).
  [[nodiscard]] bool isReadOnly() const;
  /// Sets are durable already; this also copies the write-ahead log into the
  /// main file when no other copy is reading.
  void flush();
  /// Runs `listener` after every transaction that wrote values (a set or a
  /// retry), in every store opened later too; an empty one removes it. The
  /// browser build copies the file to the browser's lasting storage there.
  void setCommitListener(std::function<void()> listener) { commitListener_ = std::move(listener); }

private:
  struct Impl;

  void useMemory();
  [[nodiscard]] long long read(const std::string& key, long long defaultValue) const;
  bool write(const std::string& key, long long value);
  bool commitPending(int waitMs);

  std::unique_ptr<Impl> impl_;            // null while closed
  std::function<void()> commitListener_;  // may be empty
};

}  // namespace engine
