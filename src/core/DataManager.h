#pragma once
// The owner of the progress record for the whole run: loads the save file when the first
// DataManager is created (or writes the default record on the first start), survives scene
// loads, and offers the coin and unlock operations that scene controls are bound to.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"

namespace zv {
class Text;
}

namespace game {

struct GameData;

class DataManager : public zv::Behaviour {
 public:
  // The stored instance while it lives, else the first active one in the loaded scenes.
  [[nodiscard]] static zv::Ref<DataManager> Instance();

  std::shared_ptr<GameData> Data;  // the loaded record; a fresh tree after every load

  // On creation: the first DataManager keeps itself and its record for the run; later ones
  // remove their own object.
  void Initialized();
  // Adds `coins` (a negative amount subtracts; no floor), shows "X<balance>" on `label` when one
  // is given, then saves and reloads.
  void SetCoins(int coins, zv::Text* label);
  void SetCoins(int coins);
  // The coin balance (0 without a record).
  [[nodiscard]] int GetCoins() const;
  // Writes the record to the save file.
  void Save();
  // Replaces the record with the one in the save file.
  void Load();
  // Save, then Load: afterwards Data is a new tree equal to the one written. When the save fails
  // or the file cannot be read back, the record is kept as it is (copied into a new tree), not
  // replaced by the older file or by nothing.
  void SaveAndLoad();
  // Whether level `Levelindex` of episode `Episodeindex` is open (false, with a warning, for an
  // index outside the record).
  [[nodiscard]] bool LevelIsUnlock(int Episodeindex, int Levelindex) const;
  // The scene name of the current level of the current episode ("" outside the record).
  [[nodiscard]] std::string CurrentLevelScene() const;
  // Opens the level after the current one in memory only; at the last level it warns and
  // changes nothing.
  void UnlockNextLevel();
  // Opens every level of `episode`, then saves and reloads.
  void UnlockAllLevels(int episode);
  // Opens every weapon slot, then saves and reloads.
  void UnlockAllWeapons();

 protected:
  void Awake() override;

 private:
  static zv::Ref<DataManager> instance_;
};

}  // namespace game
