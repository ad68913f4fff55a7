#include "core/SaveLoadData.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "storage/TempDir.h"
#include "storage/TinyDisk.h"
#include "storage/WithoutRoot.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using zv::storage_test::ReadBytes;
using zv::storage_test::TempDir;
using zv::storage_test::TinyDisk;
using zv::storage_test::WithoutRoot;
using zv::storage_test::WriteBytes;

// A world whose persistent data folder is a fresh temporary folder.
struct SaveFolder {
  TempDir dir;
  zvtest::TestWorld tw;
  SaveFolder() { zv::DataFolder::SetCurrent(tw.world(), dir.Path()); }
  [[nodiscard]] std::filesystem::path File() const { return dir / "Tarvik.Data"; }
};

GameData WithCoins(int coins) {
  GameData d;
  d.m_PlayerData.PlayerCoins = coins;
  return d;
}

bool HasDamagedCopy(const TempDir& dir) {
  for (const std::string& name : dir.Names()) {
    if (name.rfind("Tarvik.Data.damaged-", 0) == 0) return true;
  }
  return false;
}

TEST(SaveLoadDataTest, SavesBesideTheSettingsAndReadsBackAnEqualTree) {
  SaveFolder f;
  EXPECT_EQ(SaveLoadData::FilePath(), f.dir.Path().string() + "/Tarvik.Data");
  EXPECT_FALSE(SaveLoadData::FileCheck());
  GameData data = WithCoins(1234);
  data.m_EpisodeData[0].m_LevelData[4].Unlock = true;
  data.m_WeaponData.m_Weapons[1].Weapon[3].Name = "Ruler";
  SaveLoadData::SaveData(data);
  EXPECT_TRUE(SaveLoadData::FileCheck());
  std::shared_ptr<GameData> back = SaveLoadData::LoadData();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, data);
}

TEST(SaveLoadDataTest, NoFileLogsNoFileFoundAndGivesNothing) {
  SaveFolder f;
  zv::LogCapture log;
  EXPECT_EQ(SaveLoadData::LoadData(), nullptr);
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "No File Found")) << log.Dump();
}

TEST(SaveLoadDataTest, EachSaveKeepsThePreviousOneAsBackup) {
  SaveFolder f;
  SaveLoadData::SaveData(WithCoins(1));
  SaveLoadData::SaveData(WithCoins(2));
  std::string error;
  auto backup = zv::ObjectSerializer::Deserialize<GameData>(
      ReadBytes(zv::AtomicFile::BackupPath(f.File())), error);
  ASSERT_TRUE(backup) << error;
  EXPECT_EQ(backup->m_PlayerData.PlayerCoins, 1);
}

// A file that cannot be read goes aside and the backup takes its place, or the default record
// when there is no usable backup; either way the player's bytes are kept.
TEST(SaveLoadDataTest, UnreadableFileFallsBackToTheBackupOrTheDefault) {
  const std::string good = zv::ObjectSerializer::Serialize(WithCoins(2));
  const struct {
    const char* what;
    std::string main;
    std::optional<std::string> backup;
    int coins;  // of the record loaded
  } cases[] = {
      {"damaged, with a backup", "\xff\x13garbage", zv::ObjectSerializer::Serialize(WithCoins(1)),
       1},
      {"truncated, with a backup", good.substr(0, good.size() / 2),
       zv::ObjectSerializer::Serialize(WithCoins(1)), 1},
      {"another record at its root", zv::ObjectSerializer::Serialize(PlayerData(9)),
       zv::ObjectSerializer::Serialize(WithCoins(1)), 1},
      {"damaged, no backup", std::string("\x00\x01", 2), std::nullopt, 0},
      {"damaged, damaged backup", std::string("\x00\x01", 2), std::string("\xa1"), 0},
      {"empty, with a backup", "", zv::ObjectSerializer::Serialize(WithCoins(1)), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveFolder f;
    WriteBytes(f.File(), c.main);
    if (c.backup) WriteBytes(zv::AtomicFile::BackupPath(f.File()), *c.backup);
    zv::LogCapture log;
    std::shared_ptr<GameData> loaded = SaveLoadData::LoadData();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_PlayerData.PlayerCoins, c.coins);
    EXPECT_EQ(loaded->m_EpisodeData.size(), 1u);
    EXPECT_TRUE(HasDamagedCopy(f.dir));
    EXPECT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().front().level, zv::LogLevel::Error) << log.Dump();
    // The next start reads a sound file without any error.
    if (c.backup && c.coins == 1) {
      log.Clear();
      std::shared_ptr<GameData> again = SaveLoadData::LoadData();
      ASSERT_TRUE(again);
      EXPECT_EQ(again->m_PlayerData.PlayerCoins, 1);
      EXPECT_TRUE(log.Entries().empty()) << log.Dump();
    }
  }
}

// Ends the process the moment the save reaches the chosen step of its write.
int stepsToKill = -1;
void KillAtStep(std::string_view) {
  if (stepsToKill-- == 0) raise(SIGKILL);
}

// Runs a save of `record` in a child process that is killed before its `step`-th disk change;
// returns whether the child was killed (false: the save ran to its end first).
bool SaveKilledAt(const GameData& record, int step) {
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    stepsToKill = step;
    zv::AtomicFile::SetStepHook(&KillAtStep);
    SaveLoadData::SaveData(record);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(SaveLoadDataTest, AKillAtAnyStepOfASaveLeavesTheOldOrTheNewRecord) {
  const GameData next = WithCoins(222);
  for (bool hadSave : {false, true}) {
    int step = 0;
    for (;; ++step) {
      SCOPED_TRACE((hadSave ? "over a save, killed at step " : "first save, killed at step ") +
                   std::to_string(step));
      SaveFolder f;
      if (hadSave) SaveLoadData::SaveData(WithCoins(111));
      const bool killed = SaveKilledAt(next, step);
      zv::LogCapture log;
      std::shared_ptr<GameData> loaded = SaveLoadData::LoadData();
      if (!hadSave && !loaded) {
        EXPECT_TRUE(killed);
        EXPECT_TRUE(log.Has(zv::LogLevel::Error, "No File Found"));
      } else {
        ASSERT_TRUE(loaded);
        const int coins = loaded->m_PlayerData.PlayerCoins;
        EXPECT_TRUE(coins == 222 || (hadSave && coins == 111)) << coins;
        if (!killed) {
          EXPECT_EQ(coins, 222);
        }
        EXPECT_TRUE(log.Entries().empty()) << log.Dump();
      }
      EXPECT_FALSE(HasDamagedCopy(f.dir));
      // A later save goes through whatever the kill left behind.
      SaveLoadData::SaveData(WithCoins(333));
      ASSERT_TRUE(SaveLoadData::LoadData());
      EXPECT_EQ(SaveLoadData::LoadData()->m_PlayerData.PlayerCoins, 333);
      if (!killed) break;
    }
    EXPECT_GE(step, hadSave ? 6 : 4) << "every step of the write was tried";
  }
}

bool HasErrorWith(const zv::LogCapture& log, std::string_view part) {
  return std::any_of(log.Entries().begin(), log.Entries().end(), [part](const zv::LogEntry& e) {
    return e.level == zv::LogLevel::Error && e.text.find(part) != std::string::npos;
  });
}

// The names in folder, leaving out the filler that takes a full disk's space.
std::vector<std::string> SavedNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != ".filler") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A full or read-only disk: the save fails with an error, the file keeps the last save that
// worked, nothing half-written is left behind, and the first save once the disk takes writes
// again goes through. A damaged file on such a disk still gives the backup's record.
TEST(SaveLoadDataTest, AFullOrReadOnlyDiskKeepsTheLastSaveAndALaterSaveGoesThrough) {
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "full");
    TinyDisk::Run(size_t{128} * 1024, [readOnly](TinyDisk& disk) {
      zvtest::TestWorld tw;
      zv::DataFolder::SetCurrent(tw.world(), disk.Folder());
      SaveLoadData::SaveData(WithCoins(1));
      SaveLoadData::SaveData(WithCoins(2));
      const std::vector<std::string> files = SavedNames(disk.Folder());
      auto block = [&](bool blocked) {
        if (readOnly) {
          disk.SetReadOnly(blocked);
        } else if (blocked) {
          disk.Fill();
        } else {
          disk.Free();
        }
      };
      block(true);
      zv::LogCapture log;

      EXPECT_FALSE(SaveLoadData::SaveData(WithCoins(3)));

      EXPECT_TRUE(HasErrorWith(log, "could not write")) << log.Dump();
      EXPECT_EQ(SavedNames(disk.Folder()), files);
      std::shared_ptr<GameData> loaded = SaveLoadData::LoadData();
      ASSERT_TRUE(loaded);
      EXPECT_EQ(loaded->m_PlayerData.PlayerCoins, 2);

      if (!readOnly) {
        // A damaged file goes aside (a rename needs no room) and the backup is read; putting it
        // back in place fails on the full disk, which is logged.
        block(false);
        WriteBytes(disk / "Tarvik.Data", "not a save");
        block(true);
        log.Clear();
        loaded = SaveLoadData::LoadData();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->m_PlayerData.PlayerCoins, 1);
        EXPECT_TRUE(HasErrorWith(log, "could not write")) << log.Dump();
      }

      block(false);
      EXPECT_TRUE(SaveLoadData::SaveData(WithCoins(4)));
      loaded = SaveLoadData::LoadData();
      ASSERT_TRUE(loaded);
      EXPECT_EQ(loaded->m_PlayerData.PlayerCoins, 4);
    });
  }
}

// A file the system will not let the game read may be sound: it stays in place, untouched, and
// the load gives nothing (nothing is saved over it), so the progress is all there once it can be
// read again. Something that is not a file at all is no save and goes aside as damaged.
TEST(SaveLoadDataTest, AFileThatCannotBeReadStaysInPlace) {
  SaveFolder f;
  SaveLoadData::SaveData(WithCoins(1));
  SaveLoadData::SaveData(WithCoins(2));
  const std::string saved = ReadBytes(f.File());
  const std::string backup = ReadBytes(zv::AtomicFile::BackupPath(f.File()));
  namespace fs = std::filesystem;
  fs::permissions(f.dir.Path(), fs::perms::all);  // the child may move files, as a player could
  fs::permissions(f.File(), fs::perms::none);

  const std::string seen = WithoutRoot::Run([] {
    zv::LogCapture log;
    std::shared_ptr<GameData> loaded = SaveLoadData::LoadData();
    return std::string(loaded ? "a record" : "nothing") + ", " +
           (HasErrorWith(log, "left as it is") ? "logged" : "not logged");
  });
  fs::permissions(f.File(), fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(f.dir.Path(), fs::perms::owner_all);

  EXPECT_EQ(seen, "nothing, logged");
  EXPECT_FALSE(HasDamagedCopy(f.dir));
  EXPECT_TRUE(ReadBytes(f.File()) == saved);
  EXPECT_TRUE(ReadBytes(zv::AtomicFile::BackupPath(f.File())) == backup);
  std::shared_ptr<GameData> loaded = SaveLoadData::LoadData();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->m_PlayerData.PlayerCoins, 2);

  fs::remove(f.File());
  fs::create_directory(f.File());
  loaded = SaveLoadData::LoadData();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->m_PlayerData.PlayerCoins, 1) << "read from the backup";
  EXPECT_TRUE(HasDamagedCopy(f.dir));
  EXPECT_TRUE(fs::is_regular_file(f.File())) << "the backup is back in place";
}

}  // namespace
}  // namespace game
