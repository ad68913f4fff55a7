#pragma once
// The progress record kept in the save file: coins, character, weapons, the current episode and
// level, and the episodes with their levels. A new record is the first-start default.

#include <cstdint>
#include <vector>

#include "core/CharacterData.h"
#include "core/EpisodeData.h"
#include "core/PlayerData.h"
#include "core/WeaponData.h"
#include "platform/storage/ObjectSerializer.h"

namespace game {

struct GameData {
  PlayerData m_PlayerData;
  CharacterData m_CharacterData;
  WeaponData m_WeaponData;
  std::int32_t CurrentEpisode = 0;
  std::int32_t CurrentLevel = 0;
  std::vector<EpisodeData> m_EpisodeData;

  // The default record: no coins, character 0, two weapon categories of five slots with only the
  // first open, and one open episode of ten levels "Level1".."Level10" with only the first open.
  GameData();
  bool operator==(const GameData&) const = default;
};

}  // namespace game

template <>
struct zv::SavedRecord<game::GameData> {
  static constexpr std::string_view name = "GameData";
  static constexpr auto members =
      std::make_tuple(zv::SavedMember{"m_PlayerData", &game::GameData::m_PlayerData},
                      zv::SavedMember{"m_CharacterData", &game::GameData::m_CharacterData},
                      zv::SavedMember{"m_WeaponData", &game::GameData::m_WeaponData},
                      zv::SavedMember{"CurrentEpisode", &game::GameData::CurrentEpisode},
                      zv::SavedMember{"CurrentLevel", &game::GameData::CurrentLevel},
                      zv::SavedMember{"m_EpisodeData", &game::GameData::m_EpisodeData});
};
