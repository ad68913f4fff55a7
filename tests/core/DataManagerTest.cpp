/*
 * Runs DataManager over real files and checks which changes reach the disk, which stay in memory
 * and what a later start reads back. A Start is one run of the game: it points the data folder at
 * a directory and then loads the scene, so several Starts over one TempDir act as restarts. The
 * accessors dm() and data() go through the singleton and follow the record when it is replaced,
 * while SavedRecord() reads the file on its own, which tells saved state from unsaved.
 */
#include "core/DataManager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameData.h"
#include "core/SaveLoadData.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/Text.h"
#include "storage/TempDir.h"
#include "storage/TinyDisk.h"
#include "storage/WithoutRoot.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using zv::storage_test::TempDir;

const nlohmann::json kScene = nlohmann::json::parse(R"([
  { "name": "Data", "components": [ { "type": "DataManager" } ] },
  { "name": "Coins", "components": [ { "type": "Text" } ] }
])");

// One start of the game over a data folder that outlives it.
struct Start {
  zvtest::TestWorld tw;
  zv::LogCapture log;
  // The folder has to be set before the scene loads, because DataManager reads or creates its
  // record during the load. The log member is already capturing by then, so tests can check the
  // lines logged at start.
  explicit Start(const TempDir& dir) {
    zv::DataFolder::SetCurrent(tw.world(), dir.Path());
    tw.Load(kScene);
  }
  DataManager& dm() { return *DataManager::Instance(); }
  // The reference belongs to the record held at the time of the call. SaveAndLoad puts another
  // record in its place, so fetch it again afterwards.
  GameData& data() { return *dm().Data; }
};

// Falls back to a default record when nothing loads, so a missing save fails a test as 0 coins and
// not as a null dereference.
GameData SavedRecord() {
  std::shared_ptr<GameData> d = SaveLoadData::LoadData();
  return d ? *d : GameData();
}

TEST(DataManagerTest, FirstStartWritesTheDefaultRecordAndLaterStartsReadIt) {
  TempDir dir;
  {
    // The inner scope ends this run and its world before the second Start is made over the same
    // folder.
    Start first(dir);
    EXPECT_TRUE(first.log.Has(zv::LogLevel::Info, "Default")) << first.log.Dump();
    EXPECT_TRUE(SaveLoadData::FileCheck());
    EXPECT_TRUE(first.dm().LevelIsUnlock(0, 0));
    EXPECT_FALSE(first.dm().LevelIsUnlock(0, 1));
    EXPECT_EQ(first.dm().CurrentLevelScene(), "Level1");
    const GameData& d = first.data();
    EXPECT_EQ(d, GameData());
    ASSERT_EQ(d.m_WeaponData.m_Weapons.size(), 2u);
    for (const auto& category : d.m_WeaponData.m_Weapons) {
      ASSERT_EQ(category.Weapon.size(), 5u);
      for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(category.Weapon[i].unlock, i == 0);
        EXPECT_EQ(category.Weapon[i].Name, "Weapon");
      }
    }
    ASSERT_EQ(d.m_EpisodeData.size(), 1u);
    EXPECT_EQ(d.m_EpisodeData[0].EpisodeTotalLevel, 10);
    EXPECT_TRUE(d.m_EpisodeData[0].Unlock);
    // Scene names count from 1 and indices from 0, so index 9 is "Level10".
    EXPECT_EQ(d.m_EpisodeData[0].m_LevelData[9].LevelSceneName, "Level10");
    // Neither call is followed by Save(), so the second start finds the 70 coins and the unlocked
    // weapons only if each call saves by itself.
    first.dm().SetCoins(70);
    first.dm().UnlockAllWeapons();
  }
  Start second(dir);
  EXPECT_TRUE(second.log.Has(zv::LogLevel::Info, "Load From file")) << second.log.Dump();
  EXPECT_FALSE(second.log.Has(zv::LogLevel::Info, "Default"));
  EXPECT_EQ(second.dm().GetCoins(), 70);
  EXPECT_TRUE(second.data().m_WeaponData.m_Weapons[1].Weapon[4].unlock);
}

TEST(DataManagerTest, ALaterDataManagerRemovesItselfAndKeepsTheFirstRecord) {
  TempDir dir;
  Start s(dir);
  DataManager* first = &s.dm();
  // Holding a share keeps the first record alive, so the pointer comparison below cannot match a
  // new record placed at the same address.
  std::shared_ptr<GameData> record = first->Data;
  s.tw.Load(nlohmann::json::parse(
                R"([{ "name": "Data2", "components": [ { "type": "DataManager" } ] }])"),
            "Later");
  s.tw.Frames(1);
  EXPECT_EQ(s.tw.Find("Data2"), nullptr);
  EXPECT_EQ(DataManager::Instance().Get(), first);
  EXPECT_EQ(first->Data, record);
  // The first survives a single scene load.
  EXPECT_EQ(first->gameObject()->scene(), s.tw->PersistentScene());
}

TEST(DataManagerTest, CoinsChangeWithoutBoundsAndAreSavedAtOnce) {
  TempDir dir;
  Start s(dir);
  // Set directly in the record without saving. SetCoins(500) then adds to it and writes the sum:
  // 1000 + 500 = 1500.
  s.data().m_PlayerData.PlayerCoins = 1000;
  auto* label = s.tw.Get<zv::Text>("Coins");
  s.dm().SetCoins(500, label);
  EXPECT_EQ(label->text, "X1500");
  EXPECT_EQ(SavedRecord().m_PlayerData.PlayerCoins, 1500);
  // The argument is an amount to add, and the result is not held at zero: 1500 - 2500 = -1000.
  s.dm().SetCoins(-2500);
  EXPECT_EQ(s.dm().GetCoins(), -1000);
  EXPECT_EQ(SavedRecord().m_PlayerData.PlayerCoins, -1000);
  EXPECT_EQ(label->text, "X1500") << "no label, no change";
}

TEST(DataManagerTest, UnlockNextLevelStaysInMemoryUntilSomethingSaves) {
  TempDir dir;
  {
    Start s(dir);
    // Unlocks the level after CurrentLevel, which is 0 in a new record, so index 1 opens.
    s.dm().UnlockNextLevel();
    EXPECT_TRUE(s.dm().LevelIsUnlock(0, 1));
  }
  {
    Start s(dir);
    EXPECT_FALSE(s.dm().LevelIsUnlock(0, 1)) << "lost: nothing saved";
    s.dm().UnlockNextLevel();
    s.dm().Save();
  }
  Start s(dir);
  EXPECT_TRUE(s.dm().LevelIsUnlock(0, 1));
}

TEST(DataManagerTest, SaveAndLoadDetachesEarlierReferences) {
  TempDir dir;
  Start s(dir);
  std::shared_ptr<GameData> before = s.dm().Data;
  PlayerData* oldPlayer = &before->m_PlayerData;
  s.dm().SaveAndLoad();
  EXPECT_NE(s.dm().Data, before);
  EXPECT_EQ(*s.dm().Data, *before);
  // Writes through a pointer into the old record, which "before" keeps alive. The coins stay 0 in
  // the new record because the two share no storage.
  oldPlayer->PlayerCoins = 99;
  EXPECT_EQ(s.dm().GetCoins(), 0);
}

TEST(DataManagerTest, UnlockAllLevelsOpensEveryLevelAndSaves) {
  TempDir dir;
  Start s(dir);
  s.dm().UnlockAllLevels(0);
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(SavedRecord().m_EpisodeData[0].m_LevelData[i].Unlock) << i;
}

// Indices outside the record are warned about and change nothing.
TEST(DataManagerTest, IndicesOutsideTheRecordWarnAndChangeNothing) {
  TempDir dir;
  Start s(dir);
  const GameData before = s.data();
  // Drops the lines logged at start, so that only warnings from the calls below are counted.
  s.log.Clear();
  EXPECT_FALSE(s.dm().LevelIsUnlock(1, 0));
  EXPECT_FALSE(s.dm().LevelIsUnlock(0, 10));
  EXPECT_FALSE(s.dm().LevelIsUnlock(0, -1));
  s.dm().UnlockAllLevels(3);
  // Index 9 is the last of the ten levels, so there is no next one to unlock.
  s.data().CurrentLevel = 9;
  s.dm().UnlockNextLevel();
  s.data().CurrentLevel = 0;
  s.data().CurrentEpisode = 2;
  EXPECT_EQ(s.dm().CurrentLevelScene(), "");
  // The two current indices are part of the compared record, so both must be back at 0 before the
  // check that nothing changed.
  s.data().CurrentEpisode = 0;
  EXPECT_EQ(s.data(), before);
  int warnings = 0;
  for (const auto& e : s.log.Entries()) warnings += e.level == zv::LogLevel::Warning;
  // One warning for each bad call: three from LevelIsUnlock and one each from UnlockAllLevels,
  // UnlockNextLevel and CurrentLevelScene.
  EXPECT_EQ(warnings, 6) << s.log.Dump();
}

TEST(DataManagerTest, ADamagedSaveAtStartIsReplacedByItsBackup) {
  TempDir dir;
  {
    Start s(dir);
    s.dm().SetCoins(10);
    s.dm().SetCoins(20);  // the file holds 30, its backup 10
  }
  zv::storage_test::WriteBytes(dir / "Tarvik.Data", "not a save");
  Start s(dir);
  EXPECT_EQ(s.dm().GetCoins(), 10);
  EXPECT_TRUE(s.log.Has(zv::LogLevel::Info, "Load From file"));
}

// What the player earns while the disk is full stays in the record for the run (reading the
// file back would bring the last save back) and is saved once there is room again.
TEST(DataManagerTest, ChangesMadeWhileTheDiskIsFullStayInTheRecord) {
  zv::storage_test::TinyDisk::Run(size_t{128} * 1024, [](zv::storage_test::TinyDisk& disk) {
    zvtest::TestWorld tw;
    zv::DataFolder::SetCurrent(tw.world(), disk.Folder());
    tw.Load(kScene);
    DataManager& dm = *DataManager::Instance();
    dm.SetCoins(10);
    disk.Fill();

    dm.SetCoins(5);
    dm.UnlockAllLevels(0);

    EXPECT_EQ(dm.GetCoins(), 15);
    EXPECT_TRUE(dm.LevelIsUnlock(0, 9));
    // The file still has the 10 saved before the disk filled up, while the record in memory has
    // 15.
    EXPECT_EQ(SavedRecord().m_PlayerData.PlayerCoins, 10);
    disk.Free();
    dm.Save();
    EXPECT_EQ(SavedRecord().m_PlayerData.PlayerCoins, 15);
    EXPECT_TRUE(SavedRecord().m_EpisodeData[0].m_LevelData[9].Unlock);
  });
}

// A save that went through but cannot be read back (the player's file permissions) keeps the
// record as it was written, rather than losing it with the failed read.
TEST(DataManagerTest, ARecordThatCannotBeReadBackStaysAsWritten) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::permissions(dir.Path(), fs::perms::all);  // the child is not the folder's owner as root
  // The lambda runs in a child process, so it hands the coins back as text for the parent to
  // check.
  const std::string seen = zv::storage_test::WithoutRoot::Run([&dir] {
    Start s(dir);
    s.dm().SetCoins(10);
    fs::permissions(dir / "Tarvik.Data", fs::perms::owner_write);
    s.dm().SetCoins(5);
    return std::to_string(s.dm().GetCoins());
  });
  fs::permissions(dir.Path(), fs::perms::owner_all);
  std::error_code missing;  // only when the save was moved away
  fs::permissions(dir / "Tarvik.Data", fs::perms::owner_read | fs::perms::owner_write, missing);

  EXPECT_EQ(seen, "15");
  // A file that merely cannot be read must not be set aside as damaged, or the next start would
  // miss the 15 coins.
  for (const std::string& name : dir.Names()) EXPECT_EQ(name.find("damaged"), std::string::npos);
  Start next(dir);
  EXPECT_EQ(next.dm().GetCoins(), 15);
}

}  // namespace
}  // namespace game
