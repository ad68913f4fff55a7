/*
 * Keeps one progress record in memory and moves it to and from the save file through SaveLoadData.
 * The first instance to run Initialized claims the static slot and fills Data, and methods that
 * read or change the record check it for null first. Single levels are reached through LevelAt,
 * which checks both indexes. Coin changes and the bulk unlocks end in SaveAndLoad, which puts a
 * new tree in Data, so a raw pointer or reference into the record must not be kept across them.
 */
#include "core/DataManager.h"

#include "core/GameData.h"
#include "core/InstanceLookup.h"
#include "core/SaveLoadData.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

bool InRange(int index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) < size;
}

// The level at (episode, level) of `data`, or nullptr with a warning naming `what` was asked.
LevelData* LevelAt(GameData* data, int episode, int level, const std::string& what) {
  if (!data) {
    zv::log::Warning("DataManager: no progress record for " + what);
    return nullptr;
  }
  if (!InRange(episode, data->m_EpisodeData.size())) {
    zv::log::Warning("DataManager: " + what + ": episode " + std::to_string(episode) +
                     " is not in the record (" + std::to_string(data->m_EpisodeData.size()) +
                     " episodes)");
    return nullptr;
  }
  std::vector<LevelData>& levels = data->m_EpisodeData[episode].m_LevelData;
  if (!InRange(level, levels.size())) {
    zv::log::Warning("DataManager: " + what + ": level " + std::to_string(level) +
                     " is not in episode " + std::to_string(episode) + " (" +
                     std::to_string(levels.size()) + " levels)");
    return nullptr;
  }
  // Points into the record itself, so a write through it changes Data; it stays valid only until
  // the tree is replaced or the vector reallocates.
  return &levels[level];
}

}  // namespace

zv::Ref<DataManager> DataManager::instance_;

zv::Ref<DataManager> DataManager::Instance() {
  return StoredOrFound(instance_);
}

void DataManager::Awake() {
  Initialized();
}

void DataManager::Initialized() {
  // Instance() may have stored this very object before its Awake ran, so only a different live
  // instance makes this one remove itself. A repeated call on the stored one passes the test and
  // sets up Data again, dropping unsaved changes.
  if (instance_ && instance_.Get() != this) {
    world().Destroy(gameObject());
    return;
  }
  instance_ = this;
  world().DontDestroyOnLoad(gameObject());
  if (SaveLoadData::FileCheck()) {
    Data = SaveLoadData::LoadData();
    zv::log::Info("Load From file");
  } else {
    Data = std::make_shared<GameData>();
    SaveLoadData::SaveData(*Data);
    zv::log::Info("Default");
  }
}

void DataManager::SetCoins(int coins, zv::Text* label) {
  if (!Data) {
    zv::log::Warning("DataManager: no progress record to add coins to");
    return;
  }
  // With a balance of 120, SetCoins(-50, label) leaves 70 and shows "X70". The label is written
  // before the save, so it shows the new balance even when the write fails.
  Data->m_PlayerData.PlayerCoins += coins;
  if (label) label->text = "X" + std::to_string(Data->m_PlayerData.PlayerCoins);
  SaveAndLoad();
}

void DataManager::SetCoins(int coins) {
  SetCoins(coins, nullptr);
}

int DataManager::GetCoins() const {
  return Data ? Data->m_PlayerData.PlayerCoins : 0;
}

void DataManager::Save() {
  if (!Data) {
    zv::log::Warning("DataManager: no progress record to save");
    return;
  }
  SaveLoadData::SaveData(*Data);
}

void DataManager::Load() {
  // Nothing is saved first, so changes made since the last save are lost.
  Data = SaveLoadData::LoadData();
}

void DataManager::SaveAndLoad() {
  if (Data && !SaveLoadData::SaveData(*Data)) {
    // Nothing was written (a full or read-only disk): reading the file back would bring back the
    // last save and drop what changed since. The record stays, as a new tree all the same.
    Data = std::make_shared<GameData>(*Data);
    return;
  }
  // Without a record Save only logs its warning, and Load then takes what the file gives.
  if (!Data) {
    Save();
    Load();
    return;
  }
  // Written but not readable back (the file's permissions, a read error): the record stays as it
  // was written rather than going with the failed read.
  std::shared_ptr<GameData> back = SaveLoadData::LoadData();
  // A null result means the read failed; copying the current record still gives callers a new
  // tree, as after a successful read.
  Data = back ? std::move(back) : std::make_shared<GameData>(*Data);
}

bool DataManager::LevelIsUnlock(int Episodeindex, int Levelindex) const {
  const LevelData* level = LevelAt(Data.get(), Episodeindex, Levelindex, "LevelIsUnlock");
  return level && level->Unlock;
}

std::string DataManager::CurrentLevelScene() const {
  if (!Data) {
    zv::log::Warning("DataManager: no progress record for CurrentLevelScene");
    return "";
  }
  const LevelData* level =
      LevelAt(Data.get(), Data->CurrentEpisode, Data->CurrentLevel, "CurrentLevelScene");
  return level ? level->LevelSceneName : "";
}

void DataManager::UnlockNextLevel() {
  if (!Data) {
    zv::log::Warning("DataManager: no progress record for UnlockNextLevel");
    return;
  }
  // With CurrentLevel 3 this opens index 4. In an episode of ten levels, CurrentLevel 9 asks for
  // index 10, which LevelAt rejects with its warning. CurrentLevel itself does not move, and the
  // next episode is not tried.
  if (LevelData* next =
          LevelAt(Data.get(), Data->CurrentEpisode, Data->CurrentLevel + 1, "UnlockNextLevel")) {
    next->Unlock = true;
  }
}

void DataManager::UnlockAllLevels(int episode) {
  if (!Data || !InRange(episode, Data->m_EpisodeData.size())) {
    zv::log::Warning("DataManager: UnlockAllLevels: episode " + std::to_string(episode) +
                     " is not in the record");
    return;
  }
  for (LevelData& level : Data->m_EpisodeData[episode].m_LevelData) level.Unlock = true;
  SaveAndLoad();
}

void DataManager::UnlockAllWeapons() {
  if (!Data) {
    zv::log::Warning("DataManager: no progress record for UnlockAllWeapons");
    return;
  }
  for (WeaponCategoriesData& category : Data->m_WeaponData.m_Weapons) {
    for (WeaponSelectionData& weapon : category.Weapon) weapon.unlock = true;
  }
  // One save after both loops covers every slot.
  SaveAndLoad();
}

// SetCoins is overloaded, so the cast is needed to choose the version that takes only an amount.
ZV_REGISTER_COMPONENT(DataManager, "DataManager",
                      operation("Initialized", &DataManager::Initialized),
                      operation("SetCoins",
                                static_cast<void (DataManager::*)(int)>(&DataManager::SetCoins)),
                      operation("Save", &DataManager::Save), operation("Load", &DataManager::Load),
                      operation("SaveAndLoad", &DataManager::SaveAndLoad),
                      operation("UnlockNextLevel", &DataManager::UnlockNextLevel),
                      operation("UnlockAllLevels", &DataManager::UnlockAllLevels),
                      operation("UnlockAllWeapons", &DataManager::UnlockAllWeapons));

}  // namespace game
