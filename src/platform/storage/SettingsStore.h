#pragma once
// The player's persistent settings and progress flags: whole numbers (signed 32-bit) by
// case-sensitive text key, kept in one SQLite file. Every write is on disk before SetInt returns.
//
// The store never throws into game code and never loses the player's file: a file that cannot be
// used is moved aside (see Open), a write that fails is kept in memory for the rest of the run.
// Not thread-safe; use it from the game thread.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

class SettingsStore {
 public:
  static constexpr std::chrono::seconds kRetryInterval{1};

  // Opens the settings file, creating it when missing. A file that is not a settings database
  // (not SQLite, corrupt, other tables, failing its quick check) is renamed to
  // "<file>.damaged-<UTC time>" together with its -wal/-shm/-journal files, an error naming both
  // paths is logged and a fresh file is started, holding the settings that could still be read
  // from the damaged one. A file that cannot be opened for another reason (busy in another
  // program, read-only, a full disk, an I/O error) is left alone: its values are read when that
  // is possible, the store lives in memory (IsPersistent() is false, an error says progress will
  // not be kept until the file can be used) and the file is tried again, at most once every
  // kRetryInterval, on writes and at close; changes made meanwhile are then written to it.
  // Never returns null.
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
  // A store that keeps nothing on disk (tests, tools).
  static std::unique_ptr<SettingsStore> InMemory();

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The value of key, 0 when it was never set.
  [[nodiscard]] int GetInt(std::string_view key) const;
  // Stores value under key and commits it. Setting the value a key already has does not touch the
  // disk, so calling this every frame with an unchanged value is cheap. A failed write is logged
  // (once per key until it is saved) and the value is kept in memory; it is written again after
  // the next successful write and when the store closes.
  void SetInt(std::string_view key, int value);
  [[nodiscard]] bool HasKey(std::string_view key) const;
  // Every key and value, sorted by key (byte order), for debugging tools.
  [[nodiscard]] std::vector<std::pair<std::string, int>> All() const;

  // False when values are only kept in memory (InMemory, or Open could not use any file).
  [[nodiscard]] bool IsPersistent() const { return !file_.empty(); }
  // The settings file in use; empty when not persistent.
  [[nodiscard]] const std::filesystem::path& File() const { return file_; }

 private:
  struct OpenError;

  SettingsStore() = default;
  // A ready store on name (a file path or ":memory:"), or null with error filled in.
  static std::unique_ptr<SettingsStore> TryOpen(const std::string& name, bool isFile,
                                                OpenError& error);

  // Reads key from the database into value; false when absent or on failure.
  bool ReadStored(std::string_view key, int& value) const;
  // Writes key; returns SQLite's message on failure, empty on success.
  std::string WriteStored(std::string_view key, int value);
  // Retries every value whose write failed earlier; returns how many are still unsaved.
  size_t SaveUnsaved();
  // An in-memory store holding what `file` holds (when it can be read), trying the file again.
  static std::unique_ptr<SettingsStore> Fallback(const std::filesystem::path& file);
  // Opens the file a fallback store waits for, unless it was tried within kRetryInterval; true
  // when the store now writes to it (the values kept meanwhile still wait in unsaved_).
  bool Reconnect();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  std::filesystem::path file_;
  // Values newer than the database: their write failed (or there is no database at all).
  std::map<std::string, int, std::less<>> unsaved_;
  mutable bool readErrorLogged_ = false;
  // The file a fallback store waits for, and when it was last tried.
  std::filesystem::path retryFile_;
  std::chrono::steady_clock::time_point lastRetry_;
};

}  // namespace zv
