#include "platform/storage/SettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "storage/TempDir.h"
#include "storage/TinyDisk.h"
#include "storage/WithoutRoot.h"

namespace zv {
namespace {

using storage_test::ReadBytes;
using storage_test::TempDir;
using storage_test::TinyDisk;
using storage_test::WithoutRoot;
using storage_test::WriteBytes;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Pair;

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// A connection of its own, as a second program (or the player's tools) would have.
Connection Connect(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection connection(db, &sqlite3_close);
  EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db);
  return connection;
}

void Exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  ASSERT_EQ(rc, SQLITE_OK) << (message != nullptr ? message : "") << " in: " << sql;
}

void Exec(const std::filesystem::path& file, const std::string& sql) {
  Connection db = Connect(file);
  Exec(db.get(), sql);
}

// The value stored for key as the file holds it right now, read past the store.
std::optional<long long> StoredValue(const std::filesystem::path& file, const std::string& key) {
  Connection db = Connect(file);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(
      sqlite3_prepare_v2(db.get(), "SELECT value FROM settings WHERE key = ?", -1, &stmt, nullptr),
      SQLITE_OK)
      << sqlite3_errmsg(db.get());
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<long long> value;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    value = sqlite3_column_int64(stmt, 0);
  }
  sqlite3_finalize(stmt);
  return value;
}

std::vector<std::string> Errors(const LogCapture& capture) {
  std::vector<std::string> texts;
  for (const auto& entry : capture.Entries()) {
    if (entry.level == LogLevel::Error) {
      texts.push_back(entry.text);
    }
  }
  return texts;
}

// "settings.db.damaged-YYYYMMDDTHHMMSSZ", maybe followed by "-<n>".
bool IsMovedAsideName(std::string_view name) {
  constexpr std::string_view kPrefix = "settings.db.damaged-";
  constexpr std::string_view kShape = "ddddddddTddddddZ";  // d: any digit
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!name.starts_with(kPrefix)) {
    return false;
  }
  name.remove_prefix(kPrefix.size());
  if (name.size() < kShape.size()) {
    return false;
  }
  for (size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] == 'd' ? !digit(name[i]) : name[i] != kShape[i]) {
      return false;
    }
  }
  name.remove_prefix(kShape.size());
  if (name.empty()) {
    return true;
  }
  return name.size() > 1 && name[0] == '-' && std::all_of(name.begin() + 1, name.end(), digit);
}

// Files the store moved aside in folder for "settings.db" (main files, not their -wal/-shm).
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (IsMovedAsideName(entry.path().filename().string())) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::filesystem::path> MovedAside(const TempDir& dir) {
  return MovedAside(dir.Path());
}

std::string UtcStamp(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return stamp;
}

const std::string kGarbage = std::string("not a database at all\n\0\x01\x02\xff", 26);

TEST(SettingsStoreTest, AbsentKeysReadZeroAndZeroIsStillAValue) {
  auto store = SettingsStore::InMemory();
  EXPECT_FALSE(store->IsPersistent());

  EXPECT_EQ(store->GetInt("Lesson3_done"), 0);
  EXPECT_FALSE(store->HasKey("Lesson3_done"));
  EXPECT_THAT(store->All(), IsEmpty());

  store->SetInt("Lesson3_done", 0);
  EXPECT_TRUE(store->HasKey("Lesson3_done"));
  EXPECT_THAT(store->All(), ElementsAre(Pair("Lesson3_done", 0)));
}

// Keys are plain bytes compared exactly, values cover the whole int range, and all of it comes
// back the same after the game restarts.
TEST(SettingsStoreTest, KeysAndValuesSurviveReopeningExactly) {
  const std::map<std::string, int> values = {
      {"Hair1_abs", 1},
      {"hair1_abs", 2},
      {"HAIR1_ABS", 3},
      {"volume", -1},
      {"best_score", INT_MAX},
      {"worst_score", INT_MIN},
      {"zero", 0},
      {"", 11},
      {"with space", 12},
      {"sch\xc3\xbcler_\xe6\x95\x99", 13},
      {std::string("nul\0inside", 10), 14},
      {"nul", 15},
      {"it's", 16},
      {"say \"hi\"", 17},
      {"'); DROP TABLE settings; --", 18},
      {"x' OR '1'='1", 19},
      {"?1", 20},
  };
  TempDir dir;
  const auto file = dir / "settings.db";
  LogCapture log;
  {
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    for (const auto& [key, value] : values) {
      store->SetInt(key, value);
    }
    store->SetInt("volume", 7);
    store->SetInt("volume", -1);  // overwritten, not added
  }

  auto store = SettingsStore::Open(file);
  for (const auto& [key, value] : values) {
    EXPECT_EQ(store->GetInt(key), value) << "key [" << key << "]";
    EXPECT_TRUE(store->HasKey(key)) << "key [" << key << "]";
  }
  EXPECT_FALSE(store->HasKey("hair1_ABS"));
  EXPECT_FALSE(store->HasKey(std::string_view("nul\0", 4)));
  // All() is sorted by bytes, the same order std::map<std::string> keeps.
  const std::vector<std::pair<std::string, int>> sorted(values.begin(), values.end());
  EXPECT_EQ(store->All(), sorted);
  EXPECT_THAT(log.Entries(), IsEmpty()) << log.Dump();
}

TEST(SettingsStoreTest, EveryWriteIsInTheFileBeforeSetIntReturns) {
  TempDir dir;
  const auto file = dir / "settings.db";
  auto store = SettingsStore::Open(file);

  store->SetInt("Chapter", 4);
  EXPECT_EQ(StoredValue(file, "Chapter"), 4);
  store->SetInt("Chapter", 5);
  EXPECT_EQ(StoredValue(file, "Chapter"), 5);

  // Another program changing the file is seen on the next read.
  Exec(file, "UPDATE settings SET value = 9 WHERE key = 'Chapter'");
  EXPECT_EQ(store->GetInt("Chapter"), 9);
}

// The files as a crash leaves them: recent writes still only in the write-ahead log.
TEST(SettingsStoreTest, WritesOnlyInTheLogAfterACrashAreRecovered) {
  TempDir dir;
  std::filesystem::create_directory(dir / "crashed");
  const auto file = dir / "settings.db";
  const auto copy = dir / "crashed" / "settings.db";
  auto store = SettingsStore::Open(file);
  store->SetInt("Hair1_abs", 4);
  store->SetInt("Chapter", 2);
  ASSERT_TRUE(std::filesystem::exists(dir / "settings.db-wal"));
  std::filesystem::copy_file(file, copy);
  std::filesystem::copy_file(dir / "settings.db-wal", dir / "crashed" / "settings.db-wal");
  LogCapture log;

  auto recovered = SettingsStore::Open(copy);

  EXPECT_EQ(recovered->GetInt("Hair1_abs"), 4);
  EXPECT_EQ(recovered->GetInt("Chapter"), 2);
  EXPECT_THAT(log.Entries(), IsEmpty()) << log.Dump();
}

TEST(SettingsStoreTest, GarbageFileIsMovedAsideWithItsLogAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"text and binary", kGarbage},
      {"shorter than a header", "SQLi"},
      {"SQLite header then junk", std::string("SQLite format 3\0", 16) + std::string(300, '\x7f')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "settings.db";
    WriteBytes(file, c.bytes);
    WriteBytes(dir / "settings.db-wal", "log of the old file");
    LogCapture log;

    {
      auto store = SettingsStore::Open(file);
      ASSERT_TRUE(store->IsPersistent());
      EXPECT_EQ(store->GetInt("Hair1_abs"), 0);
      store->SetInt("Hair1_abs", 3);
    }

    const auto aside = MovedAside(dir);
    ASSERT_EQ(aside.size(), 1u) << testing::PrintToString(dir.Names());
    EXPECT_TRUE(ReadBytes(aside[0]) == c.bytes);
    // The side file goes along under the matching name, so the pair stays together.
    EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), "log of the old file");
    EXPECT_THAT(Errors(log),
                ElementsAre(AllOf(HasSubstr(file.string()), HasSubstr(aside[0].string()),
                                  HasSubstr("not a database"))));

    log.Clear();
    auto reopened = SettingsStore::Open(file);
    EXPECT_EQ(reopened->GetInt("Hair1_abs"), 3);
    EXPECT_THAT(log.Entries(), IsEmpty()) << log.Dump();
    EXPECT_EQ(MovedAside(dir).size(), 1u);
  }
}

// SQLite files that are not (or no longer) settings files are moved aside; files that are
// settings files, including empty ones and ones with extra tables, are used as they are.
TEST(SettingsStoreTest, ForeignSchemasAreMovedAsideOwnOnesAreKept) {
  struct Case {
    const char* name;
    const char* sql;     // run on a new file before the store opens it
    const char* reason;  // in the error when moved aside
    int hair;            // what the store reads for Hair1_abs afterwards
    bool movedAside;
  };
  const Case cases[] = {
      {"other program's tables", "CREATE TABLE scores(x); INSERT INTO scores VALUES(1);",
       "no settings table", 0, true},
      {"settings with other columns", "CREATE TABLE settings(key TEXT, value TEXT);",
       "unexpected columns", 0, true},
      {"settings with an extra column",
       "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER, note TEXT);",
       "unexpected columns", 0, true},
      {"settings is a view", "CREATE VIEW settings AS SELECT 'a' AS key, 1 AS value;",
       "not a table", 0, true},
      {"empty database", "", "", 0, false},
      {"settings plus a newer table",
       "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
       "INSERT INTO settings VALUES('Hair1_abs', 5); CREATE TABLE achievements(id TEXT);",
       "", 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir / "settings.db";
    Exec(file, c.sql);
    const std::string before = ReadBytes(file);
    LogCapture log;

    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("written", 1);

    const auto aside = MovedAside(dir);
    if (c.movedAside) {
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(ReadBytes(aside[0]) == before) << "the file was changed before it was moved";
      EXPECT_THAT(Errors(log),
                  ElementsAre(AllOf(HasSubstr(aside[0].string()), HasSubstr(c.reason))));
    } else {
      EXPECT_THAT(aside, IsEmpty());
      EXPECT_THAT(log.Entries(), IsEmpty()) << log.Dump();
    }
    EXPECT_EQ(store->GetInt("Hair1_abs"), c.hair);
    EXPECT_EQ(StoredValue(file, "written"), 1);
  }
}

TEST(SettingsStoreTest, CorruptPagesFailTheCheckOnOpen) {
  TempDir dir;
  const auto file = dir / "settings.db";
  {
    auto store = SettingsStore::Open(file);
    for (int i = 0; i < 400; ++i) {
      store->SetInt("progress_flag_with_a_long_name_" + std::to_string(i), i);
    }
  }
  // Keep the header (so it still looks like SQLite) and scribble over the pages after it.
  std::string bytes = ReadBytes(file);
  constexpr size_t kPage = 4096;
  ASSERT_GT(bytes.size(), 3 * kPage);
  for (size_t i = kPage; i < 3 * kPage; ++i) {
    bytes[i] = static_cast<char>(0xa5);
  }
  WriteBytes(file, bytes);
  LogCapture log;

  auto store = SettingsStore::Open(file);

  ASSERT_TRUE(store->IsPersistent());
  const auto aside = MovedAside(dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(ReadBytes(aside[0]) == bytes) << "the file was changed before it was moved";
  EXPECT_THAT(Errors(log), ElementsAre(HasSubstr(aside[0].string())));
  for (const auto& [key, value] : store->All()) {
    EXPECT_EQ(key, "progress_flag_with_a_long_name_" + std::to_string(value))
        << "only what could still be read is carried over";
  }
}

TEST(SettingsStoreTest, MovingAsideNeverReplacesAnEarlierDamagedFile) {
  TempDir dir;
  const auto file = dir / "settings.db";
  // Take the names for the next few seconds, so the store must pick a numbered one.
  const std::time_t now = std::time(nullptr);
  std::vector<std::filesystem::path> earlier;
  for (int s = 0; s < 3; ++s) {
    earlier.push_back(dir / ("settings.db.damaged-" + UtcStamp(now + s)));
    WriteBytes(earlier.back(), "earlier " + std::to_string(s));
  }
  WriteBytes(file, kGarbage);

  auto store = SettingsStore::Open(file);

  for (size_t s = 0; s < earlier.size(); ++s) {
    EXPECT_EQ(ReadBytes(earlier[s]), "earlier " + std::to_string(s));
  }
  const auto aside = MovedAside(dir);
  ASSERT_EQ(aside.size(), earlier.size() + 1);
  std::vector<std::string> numbered;
  for (const auto& path : aside) {
    if (path.string().ends_with("-1")) {
      numbered.push_back(ReadBytes(path));
    }
  }
  EXPECT_THAT(numbered, ElementsAre(kGarbage));
}

TEST(SettingsStoreTest, UnusablePlaceFallsBackToMemoryAndSaysSo) {
  TempDir dir;
  WriteBytes(dir / "blocker", "a file, not a folder");
  const std::filesystem::path places[] = {dir / "missing" / "settings.db",
                                          dir / "blocker" / "settings.db"};
  for (const auto& file : places) {
    SCOPED_TRACE(file.string());
    LogCapture log;

    auto store = SettingsStore::Open(file);

    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("Hair1_abs", 8);
    EXPECT_EQ(store->GetInt("Hair1_abs"), 8);
    EXPECT_THAT(Errors(log), ElementsAre(AllOf(HasSubstr(file.string()),
                                               HasSubstr("progress will not be kept"))));
  }
  EXPECT_EQ(ReadBytes(dir / "blocker"), "a file, not a folder");
  EXPECT_THAT(dir.Names(), ElementsAre("blocker"));
}

// A second copy of the game holding the file must not make the first one throw the file away.
TEST(SettingsStoreTest, FileLockedByAnotherProgramIsLeftAlone) {
  TempDir dir;
  const auto file = dir / "settings.db";
  SettingsStore::Open(file)->SetInt("Hair1_abs", 6);
  Connection other = Connect(file);
  Exec(other.get(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;");
  LogCapture log;

  {
    auto store = SettingsStore::Open(file);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_THAT(Errors(log), ElementsAre(AllOf(HasSubstr(file.string()),
                                               HasSubstr("progress will not be kept"))));
  }
  EXPECT_THAT(MovedAside(dir), IsEmpty());

  Exec(other.get(), "COMMIT;");
  other.reset();
  EXPECT_EQ(SettingsStore::Open(file)->GetInt("Hair1_abs"), 6);
}

// A file SQLite cannot open for now (here its log's name is taken by a folder) says nothing about
// the file's content: it stays where it is, changes wait in memory and reach it once it opens.
TEST(SettingsStoreTest, AFileThatCannotBeOpenedForNowIsKeptAndTriedAgain) {
  TempDir dir;
  const auto file = dir / "settings.db";
  SettingsStore::Open(file)->SetInt("Hair1_abs", 6);
  const std::string before = ReadBytes(file);
  std::filesystem::create_directory(dir / "settings.db-wal");
  LogCapture log;

  auto store = SettingsStore::Open(file);

  EXPECT_FALSE(store->IsPersistent());
  EXPECT_THAT(Errors(log), ElementsAre(AllOf(HasSubstr(file.string()),
                                             HasSubstr("progress will not be kept until then"))));
  EXPECT_THAT(MovedAside(dir), IsEmpty());
  EXPECT_TRUE(ReadBytes(file) == before);
  store->SetInt("Chapter", 3);
  EXPECT_EQ(store->GetInt("Chapter"), 3);

  std::filesystem::remove(dir / "settings.db-wal");
  std::this_thread::sleep_for(SettingsStore::kRetryInterval + std::chrono::milliseconds(50));
  store->SetInt("volume", 2);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(StoredValue(file, "Chapter"), 3) << "the value kept meanwhile is written too";
  EXPECT_EQ(StoredValue(file, "volume"), 2);
  EXPECT_EQ(StoredValue(file, "Hair1_abs"), 6);
  EXPECT_EQ(store->GetInt("Hair1_abs"), 6);
}

// Runs `body` in a child process that cannot write to `folder` (made read-only; a root test run
// also gives up its rights in the child, since root writes anywhere) and returns what it printed.
std::string InReadOnlyFolder(const std::filesystem::path& folder,
                             const std::function<std::string()>& body) {
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                  std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  std::string result = WithoutRoot::Run(body);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  return result;
}

TEST(SettingsStoreTest, AReadOnlyFolderStillGivesTheStoredValues) {
  TempDir dir;
  const auto file = dir / "settings.db";
  {
    auto store = SettingsStore::Open(file);
    store->SetInt("Hair1_abs", 6);
    store->SetInt("Chapter", 2);
  }
  const std::string before = ReadBytes(file);

  const std::string seen = InReadOnlyFolder(dir.Path(), [&] {
    LogCapture log;
    auto store = SettingsStore::Open(file);
    store->SetInt("Chapter", 5);  // kept for the run
    return std::to_string(store->GetInt("Hair1_abs")) + " " +
           std::to_string(store->GetInt("Chapter")) + " " + std::to_string(store->IsPersistent()) +
           " " + std::to_string(Errors(log).size());
  });

  EXPECT_EQ(seen, "6 5 0 1")
      << "the stored values and the change kept in memory, not persistent, one error";
  EXPECT_TRUE(ReadBytes(file) == before);
  EXPECT_THAT(MovedAside(dir), IsEmpty());
}

// One bad page of the table: what can still be read goes into the fresh file.
TEST(SettingsStoreTest, WhatADamagedFileStillHoldsIsCarriedOver) {
  TempDir dir;
  const auto file = dir / "settings.db";
  constexpr int kKeys = 2000;
  {
    auto store = SettingsStore::Open(file);
    for (int i = 0; i < kKeys; ++i) store->SetInt("flag_" + std::to_string(i), i);
  }
  // A leaf page of the table in the middle of it, found through the page statistics.
  Connection db = Connect(file);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db.get(),
                               "SELECT pageno FROM dbstat WHERE name = 'settings' AND "
                               "pagetype = 'leaf' ORDER BY pageno",
                               -1, &stmt, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db.get());
  std::vector<long long> leaves;
  while (sqlite3_step(stmt) == SQLITE_ROW) leaves.push_back(sqlite3_column_int64(stmt, 0));
  sqlite3_finalize(stmt);
  db.reset();
  ASSERT_GE(leaves.size(), 3u);
  std::string bytes = ReadBytes(file);
  constexpr size_t kPage = 4096;
  const size_t bad = static_cast<size_t>(leaves[leaves.size() / 2] - 1) * kPage;
  for (size_t i = bad; i < bad + kPage; ++i) bytes[i] = static_cast<char>(0xa5);
  WriteBytes(file, bytes);
  LogCapture log;

  auto store = SettingsStore::Open(file);

  ASSERT_TRUE(store->IsPersistent());
  ASSERT_EQ(MovedAside(dir).size(), 1u);
  const auto kept = store->All();
  EXPECT_GT(kept.size(), kKeys / 2) << "rows on both sides of the bad page";
  EXPECT_LT(kept.size(), static_cast<size_t>(kKeys));
  for (const auto& [key, value] : kept) EXPECT_EQ(key, "flag_" + std::to_string(value));
  EXPECT_THAT(Errors(log), ElementsAre(HasSubstr("carried over the " + std::to_string(kept.size()) +
                                                 " setting(s) that could still be read")));
  EXPECT_EQ(StoredValue(file, kept.back().first), kept.back().second) << "and they are on disk";
}

// A child writes keys one by one and reports each write once SetInt has returned; it is killed
// after the k-th report, maybe in the middle of the next write. Every reported write must be in
// the file, and the file must open cleanly.
TEST(SettingsStoreTest, AKillAfterAnyWriteLosesNoAcknowledgedValue) {
  for (int k : {0, 1, 2, 3, 5, 8, 13, 21, 34}) {
    SCOPED_TRACE("killed after write " + std::to_string(k));
    TempDir dir;
    const auto file = dir / "settings.db";
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(acks[0]);
      auto store = SettingsStore::Open(file);
      for (int i = 1;; ++i) {
        store->SetInt("flag_" + std::to_string(i), i);
        const char ack = 1;
        if (write(acks[1], &ack, 1) != 1) _exit(3);
      }
    }
    close(acks[1]);
    int acknowledged = 0;
    char ack = 0;
    while (acknowledged < k + 1 && read(acks[0], &ack, 1) == 1) ++acknowledged;
    kill(child, SIGKILL);
    // Reports sent before the kill landed count too.
    while (read(acks[0], &ack, 1) == 1) ++acknowledged;
    close(acks[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";
    LogCapture log;

    auto store = SettingsStore::Open(file);

    ASSERT_TRUE(store->IsPersistent());
    EXPECT_THAT(log.Entries(), IsEmpty()) << log.Dump();
    for (int i = 1; i <= acknowledged; ++i) {
      ASSERT_EQ(store->GetInt("flag_" + std::to_string(i)), i)
          << "write " << i << " of " << acknowledged;
    }
    EXPECT_THAT(MovedAside(dir), IsEmpty());
  }
}

// Makes every write to the settings table fail the way a full disk would, from outside the store.
void BreakWrites(const std::filesystem::path& file) {
  Exec(file,
       "CREATE TRIGGER no_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk is "
       "full'); END;"
       "CREATE TRIGGER no_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'disk is "
       "full'); END;");
}

void RepairWrites(const std::filesystem::path& file) {
  Exec(file, "DROP TRIGGER no_insert; DROP TRIGGER no_update;");
}

TEST(SettingsStoreTest, FailedWriteIsLoggedOnceAndKeptForTheSession) {
  TempDir dir;
  const auto file = dir / "settings.db";
  auto store = SettingsStore::Open(file);
  store->SetInt("volume", 3);
  BreakWrites(file);
  LogCapture log;

  // Setting the value a key already has needs no write, so nothing can fail.
  store->SetInt("volume", 3);
  EXPECT_THAT(Errors(log), IsEmpty());

  store->SetInt("Hair1_abs", 7);
  store->SetInt("volume", 4);
  store->SetInt("Hair1_abs", 8);  // still failing: no second error for the same key

  EXPECT_THAT(Errors(log), ElementsAre(AllOf(HasSubstr("\"Hair1_abs\""), HasSubstr("disk is full")),
                                       AllOf(HasSubstr("\"volume\""), HasSubstr("disk is full"))));
  EXPECT_EQ(store->GetInt("Hair1_abs"), 8);
  EXPECT_TRUE(store->HasKey("Hair1_abs"));
  EXPECT_EQ(store->GetInt("volume"), 4);
  EXPECT_THAT(store->All(), ElementsAre(Pair("Hair1_abs", 8), Pair("volume", 4)));
  EXPECT_EQ(StoredValue(file, "Hair1_abs"), std::nullopt);
  EXPECT_EQ(StoredValue(file, "volume"), 3);

  // Once writing works again, the next write takes the kept values along.
  RepairWrites(file);
  store->SetInt("Chapter", 2);
  EXPECT_EQ(StoredValue(file, "Hair1_abs"), 8);
  EXPECT_EQ(StoredValue(file, "volume"), 4);
  EXPECT_EQ(StoredValue(file, "Chapter"), 2);
}

TEST(SettingsStoreTest, ClosingWithUnsavedValuesTriesOnceMore) {
  for (bool repaired : {false, true}) {
    SCOPED_TRACE(repaired ? "writes work again at close" : "writes still fail at close");
    TempDir dir;
    const auto file = dir / "settings.db";
    auto store = SettingsStore::Open(file);
    BreakWrites(file);
    LogCapture log;
    store->SetInt("Hair1_abs", 7);
    if (repaired) {
      RepairWrites(file);
    }
    log.Clear();

    store.reset();

    EXPECT_EQ(StoredValue(file, "Hair1_abs"),
              repaired ? std::optional<long long>(7) : std::nullopt);
    if (repaired) {
      EXPECT_THAT(Errors(log), IsEmpty());
    } else {
      EXPECT_THAT(Errors(log), ElementsAre(HasSubstr("lost")));
    }
  }
}

// Room for a settings file with its log and shared-memory index, and little more.
constexpr size_t kSmallDisk = size_t{256} * 1024;

// The disk fills up while the game runs: the writes that no longer fit are logged and kept for
// the run, the file stays where it is, and once there is room again the next write stores them.
TEST(SettingsStoreTest, ADiskThatFillsUpKeepsTheValuesAndStoresThemOnceThereIsRoom) {
  TinyDisk::Run(kSmallDisk, [](TinyDisk& disk) {
    const auto file = disk / "settings.db";
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("coin", 10);
    disk.Fill();
    LogCapture log;

    std::map<std::string, int> written = {{"coin", 11}};
    store->SetInt("coin", 11);
    for (int i = 0; i < 200; ++i) {
      const std::string key = "tutorial_" + std::string(100, 'x') + std::to_string(i);
      store->SetInt(key, i);
      written[key] = i;
    }

    EXPECT_THAT(Errors(log), Not(IsEmpty()));
    EXPECT_THAT(Errors(log), testing::Each(HasSubstr("full")));
    for (const auto& [key, value] : written) ASSERT_EQ(store->GetInt(key), value) << key;
    EXPECT_THAT(MovedAside(disk.Folder()), IsEmpty());

    disk.Free();
    store->SetInt("Activity", 3);
    store.reset();
    written["Activity"] = 3;
    LogCapture reopened;
    auto again = SettingsStore::Open(file);
    EXPECT_TRUE(again->IsPersistent());
    EXPECT_THAT(reopened.Entries(), IsEmpty()) << reopened.Dump();
    for (const auto& [key, value] : written) ASSERT_EQ(again->GetInt(key), value) << key;
  });
}

// The game starts on a disk that is already full, or read-only: it still reads the stored
// values, keeps its changes in memory, leaves the file as it was, and writes the changes once the
// disk takes writes again. On a first start there is no file yet, and the first write once there
// is room makes it.
TEST(SettingsStoreTest, AFullOrReadOnlyDiskAtStartKeepsTheFileAndCatchesUpLater) {
  const struct {
    const char* what;
    bool readOnly;
    bool hadFile;
  } cases[] = {
      {"full", false, true}, {"read-only", true, true}, {"full, first start", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TinyDisk::Run(kSmallDisk, [&c](TinyDisk& disk) {
      const auto file = disk / "settings.db";
      std::map<std::string, int> stored;
      if (c.hadFile) {
        auto store = SettingsStore::Open(file);
        store->SetInt("coin", 10);
        store->SetInt("Activity", 2);
        stored = {{"coin", 10}, {"Activity", 2}};
      }
      const std::string before = c.hadFile ? ReadBytes(file) : "";
      if (c.readOnly) {
        disk.SetReadOnly(true);
      } else {
        disk.Fill();
      }
      LogCapture log;

      auto store = SettingsStore::Open(file);

      EXPECT_FALSE(store->IsPersistent());
      for (const auto& [key, value] : stored) EXPECT_EQ(store->GetInt(key), value) << key;
      store->SetInt("coin", 15);
      stored["coin"] = 15;
      EXPECT_EQ(store->GetInt("coin"), 15);
      EXPECT_THAT(Errors(log), ElementsAre(AllOf(HasSubstr(file.string()),
                                                 HasSubstr("progress will not be kept"))));
      EXPECT_THAT(MovedAside(disk.Folder()), IsEmpty());
      if (c.hadFile) {
        EXPECT_TRUE(ReadBytes(file) == before);
      }

      if (c.readOnly) {
        disk.SetReadOnly(false);
      } else {
        disk.Free();
      }
      std::this_thread::sleep_for(SettingsStore::kRetryInterval + std::chrono::milliseconds(50));
      store->SetInt("Dress", 3);
      stored["Dress"] = 3;
      EXPECT_TRUE(store->IsPersistent());
      store.reset();
      LogCapture reopened;
      auto again = SettingsStore::Open(file);
      EXPECT_THAT(reopened.Entries(), IsEmpty()) << reopened.Dump();
      for (const auto& [key, value] : stored) EXPECT_EQ(again->GetInt(key), value) << key;
    });
  }
}

}  // namespace
}  // namespace zv
