#pragma once
// One episode of the progress record: its level count, its lock and its levels in play order.

#include <cstdint>
#include <vector>

#include "core/LevelData.h"
#include "platform/storage/ObjectSerializer.h"

namespace game {

struct EpisodeData {
  std::int32_t EpisodeTotalLevel = 0;
  bool Unlock = false;
  std::vector<LevelData> m_LevelData;

  EpisodeData() = default;
  // `TotalLevel` fresh level slots for the caller to fill; a negative count gives none.
  EpisodeData(std::int32_t TotalLevel, bool isUnlock)
      : EpisodeTotalLevel(TotalLevel),
        Unlock(isUnlock),
        m_LevelData(TotalLevel > 0 ? TotalLevel : 0) {}
  bool operator==(const EpisodeData&) const = default;
};

}  // namespace game

template <>
struct zv::SavedRecord<game::EpisodeData> {
  static constexpr std::string_view name = "EpisodeData";
  static constexpr auto members =
      std::make_tuple(zv::SavedMember{"EpisodeTotalLevel", &game::EpisodeData::EpisodeTotalLevel},
                      zv::SavedMember{"Unlock", &game::EpisodeData::Unlock},
                      zv::SavedMember{"m_LevelData", &game::EpisodeData::m_LevelData});
};
