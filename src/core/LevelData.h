#pragma once
// One level of an episode in the progress record: the scene that holds it and its lock.

#include <string>

#include "platform/storage/ObjectSerializer.h"

namespace game {

struct LevelData {
  std::string LevelSceneName;
  bool Unlock = false;

  LevelData() = default;
  LevelData(std::string sceneName, bool isUnlock)
      : LevelSceneName(std::move(sceneName)), Unlock(isUnlock) {}
  bool operator==(const LevelData&) const = default;
};

}  // namespace game

template <>
struct zv::SavedRecord<game::LevelData> {
  static constexpr std::string_view name = "LevelData";
  static constexpr auto members =
      std::make_tuple(zv::SavedMember{"LevelSceneName", &game::LevelData::LevelSceneName},
                      zv::SavedMember{"Unlock", &game::LevelData::Unlock});
};
