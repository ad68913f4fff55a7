#include "platform/storage/SettingsStore.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/engine/Log.h"

namespace zv {

struct SettingsStore::OpenError {
  std::string message;
  // The file's content is what is wrong, so it has to go. Otherwise (locked by another copy of the
  // game, read-only, disk full, out of memory) the file may be fine and is left where it is.
  bool damaged = false;
  // What could still be read from a damaged settings table, to carry over into the fresh file.
  std::map<std::string, int, std::less<>> salvaged;
};

namespace {

constexpr int kBusyTimeoutMs = 500;
constexpr int kSchemaVersion = 1;
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Failures that mean the file's content is broken. Everything else (locked by another program,
// read-only, a full disk, an I/O error, a file that cannot be opened, out of memory) says nothing
// about the content: the file may be fine and is kept.
bool IsContentFailure(int code) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return true;
    default:
      return false;
  }
}

// Every row of one fixed statement (no parameters), each column as text.
struct QueryResult {
  int code = SQLITE_OK;
  std::string message;
  std::vector<std::vector<std::string>> rows;
};

QueryResult Query(sqlite3* db, const char* sql) {
  QueryResult result;
  sqlite3_stmt* stmt = nullptr;
  result.code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (result.code != SQLITE_OK) {
    result.message = sqlite3_errmsg(db);
    return result;
  }
  for (;;) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
      break;
    }
    if (rc != SQLITE_ROW) {
      result.code = rc;
      result.message = sqlite3_errmsg(db);
      break;
    }
    std::vector<std::string>& row = result.rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      const unsigned char* text = sqlite3_column_text(stmt, i);
      row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(stmt);
  return result;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Why the settings table of db is not ours, or empty when it is.
std::string SchemaProblem(sqlite3* db, QueryResult& info) {
  info = Query(db, "PRAGMA table_info(settings)");
  if (info.code != SQLITE_OK) {
    return {};
  }
  std::string columns;
  for (const auto& row : info.rows) {
    columns += (columns.empty() ? "" : ", ") + row[1] + " " + row[2];
  }
  bool matches = info.rows.size() == 2 && info.rows[0][1] == "key" &&
                 Lower(info.rows[0][2]) == "text" && info.rows[0][5] == "1" &&
                 info.rows[1][1] == "value" && Lower(info.rows[1][2]) == "integer" &&
                 info.rows[1][5] == "0";
  return matches ? std::string() : "the settings table has unexpected columns (" + columns + ")";
}

int ClampToInt(sqlite3_int64 value) {
  return static_cast<int>(std::clamp<sqlite3_int64>(value, INT_MIN, INT_MAX));
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  // An empty view may carry no pointer, which SQLite would take for NULL.
  sqlite3_bind_text(stmt, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                    SQLITE_STATIC);
}

// Resets a statement when leaving the scope, so no read stays open (an open read would keep the
// write-ahead log from being folded back into the file).
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~ResetOnExit() { sqlite3_reset(stmt_); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return stamp;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

bool Exists(const std::filesystem::path& file) {
  std::error_code error;
  auto status = std::filesystem::symlink_status(file, error);
  if (error) {
    // When in doubt, count it as there: this decides which names are free to take.
    return error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory;
  }
  return status.type() != std::filesystem::file_type::not_found;
}

// Why file cannot be handed to SQLite as it is, or empty. Files that are plainly not SQLite are
// recognised without SQLite creating side files next to them, and an empty file next to a
// write-ahead log is caught before SQLite throws that log away.
std::string HeaderProblem(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return {};  // missing (it will be created) or unreadable (SQLite reports that)
  }
  char header[100];
  in.read(header, sizeof header);
  const auto size = static_cast<size_t>(in.gcount());
  if (size == 0) {
    std::error_code error;
    auto walSize = std::filesystem::file_size(WithSuffix(file, "-wal"), error);
    return !error && walSize > 0 ? "empty file next to a non-empty write-ahead log" : "";
  }
  static constexpr std::string_view kMagic("SQLite format 3\0", 16);
  if (size < sizeof header || std::string_view(header, kMagic.size()) != kMagic) {
    return "file is not a database (no SQLite header)";
  }
  return {};
}

// Renames without ever replacing an existing file; returns 0 or an errno.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return errno;
  }
  // The file system cannot refuse to replace; the caller has already checked the name is free.
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves file and its SQLite side files to "<file>.damaged-<UTC time>[-n]". Returns false with
// error filled in when something could not be moved; target names the place either way.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& target,
               std::string& error) {
  const std::filesystem::path base = WithSuffix(file, ".damaged-" + UtcStamp());
  auto taken = [](const std::filesystem::path& name) {
    if (Exists(name)) {
      return true;
    }
    return std::any_of(std::begin(kSidecars), std::end(kSidecars),
                       [&name](const char* sidecar) { return Exists(WithSuffix(name, sidecar)); });
  };
  target = base;
  for (int n = 1; taken(target); ++n) {
    if (n > 1000) {
      error = "no free name to move it to";
      return false;
    }
    target = WithSuffix(base, "-" + std::to_string(n));
  }
  if (int err = RenameNoReplace(file, target); err != 0) {
    error = std::generic_category().message(err);
    return false;
  }
  for (const char* sidecar : kSidecars) {
    std::filesystem::path from = WithSuffix(file, sidecar);
    if (!Exists(from)) {
      continue;
    }
    if (int err = RenameNoReplace(from, WithSuffix(target, sidecar)); err != 0) {
      error = "could not move \"" + from.string() + "\" along (" +
              std::generic_category().message(err) + ")";
      return false;
    }
  }
  return true;
}

// The rows of a damaged settings table that can still be read: a scan stops at the first bad
// page, so the table is read from both ends to get past one. Only rows of the right kinds count.
std::map<std::string, int, std::less<>> Salvage(sqlite3* db) {
  std::map<std::string, int, std::less<>> rows;
  for (const char* sql : {"SELECT key, value FROM settings ORDER BY rowid",
                          "SELECT key, value FROM settings ORDER BY rowid DESC"}) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT ||
          sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) {
        continue;
      }
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      rows.emplace(std::string(text != nullptr ? text : "",
                               static_cast<size_t>(sqlite3_column_bytes(stmt, 0))),
                   ClampToInt(sqlite3_column_int64(stmt, 1)));
    }
    sqlite3_finalize(stmt);
  }
  return rows;
}

// "file:" and the path with everything but letters, digits, "/", "-", "_", "." and "~" escaped.
std::string FileUri(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri;
}

// What the settings table of `file` holds, read without writing anything, or nothing. In a folder
// that cannot be written a write-ahead-log database can only be read as unchanging (it cannot
// get its shared-memory file); that is only tried when there is no log to miss.
std::map<std::string, int, std::less<>> ReadOnlyValues(const std::filesystem::path& file) {
  std::map<std::string, int, std::less<>> values;
  auto read = [&values](const std::string& name, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
      QueryResult probe = Query(db, "SELECT count(*) FROM settings");
      rc = probe.code;
      if (rc == SQLITE_OK) values = Salvage(db);
    }
    sqlite3_close(db);
    return rc;
  };
  const int rc = read(file.string(), SQLITE_OPEN_READONLY);
  // Without room for the shared-memory file (a full disk) or the right to make one (a read-only
  // folder or disk) the plain read fails; reading the file as unchanging misses nothing when the
  // log holds no changes.
  std::error_code error;
  const auto logSize = std::filesystem::file_size(WithSuffix(file, "-wal"), error);
  const bool logHoldsChanges = !error ? logSize > 0 : Exists(WithSuffix(file, "-wal"));
  if ((rc & 0xff) != SQLITE_OK && !IsContentFailure(rc) && !logHoldsChanges) {
    read(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  }
  return values;
}

// Why one step of opening failed: SQLite's code and text. A check that finds the content unsound
// reports it as corrupt, so the file goes aside like one SQLite itself finds broken.
struct StepFailure {
  int code = SQLITE_OK;
  std::string message;
};
using StepResult = std::optional<StepFailure>;

StepResult Failed(int code, std::string message) {
  return StepFailure{code, std::move(message)};
}

StepResult Damaged(std::string message) {
  return StepFailure{SQLITE_CORRUPT, std::move(message)};
}

// Whether the file reads as a sound database. The first statement is where SQLite first reads the
// file, so this is where a file that is not a database shows; a damaged table's readable rows go
// to `salvaged`.
StepResult CheckIntegrity(sqlite3* db, std::map<std::string, int, std::less<>>& salvaged) {
  QueryResult check = Query(db, "PRAGMA quick_check");
  if (check.code != SQLITE_OK) {
    if (IsContentFailure(check.code)) salvaged = Salvage(db);
    return Failed(check.code, check.message);
  }
  if (check.rows.empty() || check.rows[0][0] != "ok") {
    salvaged = Salvage(db);
    return Damaged("quick_check failed: " + (check.rows.empty() ? "no answer" : check.rows[0][0]));
  }
  return std::nullopt;
}

// A new file takes the write-ahead log first and its schema in one transaction, so the first start
// waits for the disk as few times as it can.
StepResult CreateSchema(sqlite3* db) {
  if (QueryResult wal = Query(db, "PRAGMA journal_mode=WAL"); wal.code != SQLITE_OK) {
    return Failed(wal.code, wal.message);
  }
  const std::string schema =
      "BEGIN IMMEDIATE; "
      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL); "
      "PRAGMA user_version = " +
      std::to_string(kSchemaVersion) + "; COMMIT";
  char* message = nullptr;
  if (int rc = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, &message); rc != SQLITE_OK) {
    std::string text = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return Failed(rc, text);
  }
  return std::nullopt;
}

// The settings table as this game writes it, created in a file that holds no tables yet; a file
// holding anything else is not ours.
StepResult CheckOrCreateSchema(sqlite3* db) {
  QueryResult kind = Query(db, "SELECT type FROM sqlite_master WHERE name = 'settings'");
  if (kind.code != SQLITE_OK) {
    return Failed(kind.code, kind.message);
  }
  if (kind.rows.empty()) {
    QueryResult others = Query(db,
                               "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                               "name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    if (others.code != SQLITE_OK) {
      return Failed(others.code, others.message);
    }
    if (!others.rows.empty()) {
      return Damaged("not a settings file: it has no settings table but holds table \"" +
                     others.rows[0][0] + "\"");
    }
    return CreateSchema(db);
  }
  if (kind.rows[0][0] != "table") {
    return Damaged("\"settings\" is a " + kind.rows[0][0] + ", not a table");
  }
  QueryResult info;
  std::string problem = SchemaProblem(db, info);
  if (info.code != SQLITE_OK) {
    return Failed(info.code, info.message);
  }
  if (!problem.empty()) {
    return Damaged(problem);
  }
  return std::nullopt;
}

// Once the file has passed its checks: a write-ahead log where the disk allows one, and every
// write on the disk before it returns.
StepResult UseDurableJournal(sqlite3* db, const std::string& name, bool isFile) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  QueryResult journal = Query(db, "PRAGMA journal_mode=WAL");
  if (journal.code != SQLITE_OK) {
    return Failed(journal.code, journal.message);
  }
  if (isFile && (journal.rows.empty() || Lower(journal.rows[0][0]) != "wal")) {
    log::Warning("the settings file \"" + name +
                 "\" cannot use a write-ahead log; using the slower rollback journal");
  }
  if (QueryResult sync = Query(db, "PRAGMA synchronous=FULL"); sync.code != SQLITE_OK) {
    return Failed(sync.code, sync.message);
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::TryOpen(const std::string& name, bool isFile,
                                                      OpenError& error) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  auto fail = [&error](const StepFailure& failure) {
    error.message = failure.message;
    error.damaged = IsContentFailure(failure.code);
    return nullptr;
  };

  if (isFile) {
    if (std::string problem = HeaderProblem(name); !problem.empty()) {
      return fail(*Damaged(problem));
    }
  }
  int rc = sqlite3_open_v2(name.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) {
    return fail(
        *Failed(rc, store->db_ != nullptr ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc)));
  }
  sqlite3* db = store->db_;
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file has passed its checks, closing must not fold a write-ahead log into it (nor
  // delete the log): a rejected file goes aside with its log exactly as they were. Everything up
  // to the schema check only reads, so a file that turns out not to be ours goes aside exactly as
  // it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (isFile) {
    if (StepResult failure = CheckIntegrity(db, error.salvaged)) return fail(*failure);
  }
  if (StepResult failure = CheckOrCreateSchema(db)) return fail(*failure);
  if (StepResult failure = UseDurableJournal(db, name, isFile)) return fail(*failure);

  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } const statements[] = {
      {&store->select_, "SELECT value FROM settings WHERE key = ?1"},
      {&store->upsert_,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&store->all_, "SELECT key, value FROM settings ORDER BY key"},
  };
  for (const auto& [stmt, sql] : statements) {
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) {
      return fail(*Failed(rc, sqlite3_errmsg(db)));
    }
  }
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file) {
  // Always an absolute name: SQLite would read a relative "file:..." as a URI.
  std::error_code pathError;
  std::filesystem::path path = std::filesystem::absolute(file, pathError);
  if (pathError) {
    path = file;
  }
  const std::string name = path.string();

  OpenError error;
  if (auto store = TryOpen(name, true, error)) {
    store->file_ = path;
    store->walFile_ = path.string() + "-wal";
    return store;
  }

  // Only a regular file is moved aside; anything else at the path (a folder, say) is not the
  // player's settings and is left for them to sort out.
  std::error_code typeError;
  if (!error.damaged || !std::filesystem::is_regular_file(path, typeError)) {
    log::Error("cannot open the settings file \"" + name + "\" (" + error.message +
               "); settings will only be kept in memory until it can be, progress will not be "
               "kept until then");
    return Fallback(path);
  }

  std::filesystem::path aside;
  std::string moveError;
  if (!MoveAside(path, aside, moveError)) {
    log::Error("the settings file \"" + name + "\" is damaged (" + error.message +
               ") and moving it aside to \"" + aside.string() + "\" failed (" + moveError +
               "); settings will only be kept in memory, progress will not be kept");
    auto store = InMemory();
    for (const auto& [key, value] : error.salvaged) store->SetInt(key, value);
    return store;
  }

  OpenError fresh;
  auto store = TryOpen(name, true, fresh);
  const std::string salvaged = error.salvaged.empty()
                                   ? ""
                                   : ", carried over the " + std::to_string(error.salvaged.size()) +
                                         " setting(s) that could still be read";
  log::Error("the settings file \"" + name + "\" is damaged (" + error.message +
             "); moved it to \"" + aside.string() + "\"" + salvaged + " and started a fresh one");
  if (store) {
    store->file_ = path;
    store->walFile_ = path.string() + "-wal";
  } else {
    log::Error("cannot create a fresh settings file \"" + name + "\" (" + fresh.message +
               "); settings will only be kept in memory, progress will not be kept");
    store = InMemory();
  }
  for (const auto& [key, value] : error.salvaged) store->SetInt(key, value);
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::Fallback(const std::filesystem::path& file) {
  // What the file holds can still be read when only writing is impossible (a read-only folder, a
  // full disk): the player keeps their settings for this run.
  std::unique_ptr<SettingsStore> store = InMemory();
  store->retryFile_ = file;
  store->lastRetry_ = std::chrono::steady_clock::now();
  for (const auto& [key, value] : ReadOnlyValues(file)) store->WriteStored(key, value);
  return store;
}

bool SettingsStore::Reconnect() {
  const auto now = std::chrono::steady_clock::now();
  if (retryFile_.empty() || now - lastRetry_ < kRetryInterval) return false;
  lastRetry_ = now;
  OpenError error;
  std::unique_ptr<SettingsStore> opened = TryOpen(retryFile_.string(), true, error);
  if (!opened) return false;
  std::swap(db_, opened->db_);
  std::swap(select_, opened->select_);
  std::swap(upsert_, opened->upsert_);
  std::swap(all_, opened->all_);
  file_ = retryFile_;
  walFile_ = file_.string() + "-wal";
  retryFile_.clear();
  known_.clear();  // values read so far came from memory, not from the file
  knownStamp_ = {};
  log::Info("the settings file \"" + file_.string() + "\" can be used again");
  return true;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  OpenError error;
  if (auto store = TryOpen(":memory:", false, error)) {
    return store;
  }
  // Without SQLite at all the values still live for this run, in unsaved_.
  log::Error("cannot open an in-memory settings database (" + error.message +
             "); settings are kept in a plain table");
  return std::unique_ptr<SettingsStore>(new SettingsStore());
}

SettingsStore::~SettingsStore() {
  if (!retryFile_.empty() && !unsaved_.empty()) {
    lastRetry_ = {};  // one last try, however recent the previous one
    if (!Reconnect()) {
      log::Error(std::to_string(unsaved_.size()) + " setting(s) could not be saved to \"" +
                 retryFile_.string() + "\" and are lost");
    }
  }
  if (db_ != nullptr && !unsaved_.empty() && retryFile_.empty()) {
    if (size_t lost = SaveUnsaved(); lost > 0) {
      log::Error(std::to_string(lost) + " setting(s) could not be saved to \"" + file_.string() +
                 "\" and are lost");
    }
  }
  for (sqlite3_stmt* stmt : {select_, upsert_, all_}) {
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db_);
}

SettingsStore::FileStamp SettingsStore::Stamp() const {
  FileStamp stamp;
  if (file_.empty()) return stamp;  // in memory: nothing else can change it
  struct stat info {};
  if (stat(file_.c_str(), &info) == 0) {
    stamp.size = info.st_size;
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
  }
  if (stat(walFile_.c_str(), &info) == 0) {
    stamp.walSize = info.st_size;
    stamp.walSeconds = info.st_mtim.tv_sec;
    stamp.walNanoseconds = info.st_mtim.tv_nsec;
  }
  return stamp;
}

bool SettingsStore::ReadStored(std::string_view key, int& value) const {
  if (select_ == nullptr) {
    return false;
  }
  // Game code reads its settings every frame: values already read are answered from memory
  // while neither the file nor its log has changed on disk (another program's writes show).
  if (const FileStamp now = Stamp(); now != knownStamp_) {
    known_.clear();
    knownStamp_ = now;
  }
  if (const auto it = known_.find(key); it != known_.end()) {
    if (it->second) value = *it->second;
    return it->second.has_value();
  }
  ResetOnExit reset(select_);
  BindKey(select_, key);
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    value = ClampToInt(sqlite3_column_int64(select_, 0));
    known_.emplace(std::string(key), value);
    return true;
  }
  if (rc == SQLITE_DONE) {
    known_.emplace(std::string(key), std::nullopt);
  } else if (!readErrorLogged_) {
    readErrorLogged_ = true;
    log::Error("cannot read the settings from \"" + file_.string() + "\" (" + sqlite3_errmsg(db_) +
               "); unreadable settings count as unset");
  }
  return false;
}

std::string SettingsStore::WriteStored(std::string_view key, int value) {
  ResetOnExit reset(upsert_);
  BindKey(upsert_, key);
  sqlite3_bind_int(upsert_, 2, value);
  const bool known = Stamp() == knownStamp_;
  if (sqlite3_step(upsert_) == SQLITE_DONE) {
    // The values read stay good across this store's own write, unless the file had changed
    // since they were read.
    if (!known) known_.clear();
    known_.insert_or_assign(std::string(key), value);
    knownStamp_ = Stamp();
    return {};
  }
  known_.clear();
  std::string message = sqlite3_errmsg(db_);
  return message.empty() ? "unknown error" : message;
}

size_t SettingsStore::SaveUnsaved() {
  if (unsaved_.empty() || db_ == nullptr) return unsaved_.size();
  // All in one transaction: one wait for the disk, and the log grows only by the pages they
  // change, not by a set of pages per value, so a disk with a little room again takes them all.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return unsaved_.size();
  }
  bool written = true;
  for (const auto& [key, value] : unsaved_) {
    if (!WriteStored(key, value).empty()) {
      written = false;
      break;
    }
  }
  if (written && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    unsaved_.clear();
    return 0;
  }
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  known_.clear();  // it may hold values of the transaction that went back
  knownStamp_ = {};
  return unsaved_.size();
}

int SettingsStore::GetInt(std::string_view key) const {
  if (!unsaved_.empty()) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) {
      return it->second;
    }
  }
  int value = 0;
  ReadStored(key, value);
  return value;
}

bool SettingsStore::HasKey(std::string_view key) const {
  if (!unsaved_.empty() && unsaved_.find(key) != unsaved_.end()) {
    return true;
  }
  int value = 0;
  return ReadStored(key, value);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  auto unsaved = unsaved_.find(key);
  if (unsaved == unsaved_.end()) {
    int stored = 0;
    if (ReadStored(key, stored) && stored == value) {
      return;
    }
  }
  if (!retryFile_.empty() && !Reconnect()) {
    // The file could not be opened: the value waits for it in memory.
    unsaved_.insert_or_assign(std::string(key), value);
    return;
  }
  unsaved = unsaved_.find(key);
  if (upsert_ == nullptr) {
    unsaved_.insert_or_assign(std::string(key), value);
    return;
  }

  std::string error = WriteStored(key, value);
  if (error.empty()) {
    if (unsaved != unsaved_.end()) {
      unsaved_.erase(unsaved);
    }
    if (!unsaved_.empty()) {
      SaveUnsaved();
    }
    return;
  }
  if (unsaved != unsaved_.end()) {
    unsaved->second = value;
    return;
  }
  log::Error("could not save setting \"" + std::string(key) + "\" (" + error +
             "); its value is kept for this session only");
  unsaved_.emplace(std::string(key), value);
}

std::vector<std::pair<std::string, int>> SettingsStore::All() const {
  std::map<std::string, int, std::less<>> merged;
  if (all_ != nullptr) {
    ResetOnExit reset(all_);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
      std::string key(text != nullptr ? text : "",
                      static_cast<size_t>(sqlite3_column_bytes(all_, 0)));
      merged.insert_or_assign(std::move(key), ClampToInt(sqlite3_column_int64(all_, 1)));
    }
    if (rc != SQLITE_DONE && !readErrorLogged_) {
      readErrorLogged_ = true;
      log::Error("cannot read the settings from \"" + file_.string() + "\" (" +
                 sqlite3_errmsg(db_) + "); the list is incomplete");
    }
  }
  for (const auto& [key, value] : unsaved_) {
    merged.insert_or_assign(key, value);
  }
  return {merged.begin(), merged.end()};
}

}  // namespace zv
