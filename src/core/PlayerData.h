#pragma once
// The player's part of the progress record: the coin balance.

#include <cstdint>

#include "platform/storage/ObjectSerializer.h"

namespace game {

struct PlayerData {
  std::int32_t PlayerCoins = 0;

  PlayerData() = default;
  // A balance of `Coins` to start with.
  explicit PlayerData(std::int32_t Coins) : PlayerCoins(Coins) {}
  bool operator==(const PlayerData&) const = default;
};

}  // namespace game

template <>
struct zv::SavedRecord<game::PlayerData> {
  static constexpr std::string_view name = "PlayerData";
  static constexpr auto members =
      std::make_tuple(zv::SavedMember{"PlayerCoins", &game::PlayerData::PlayerCoins});
};
