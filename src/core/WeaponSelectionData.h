#pragma once
// One weapon slot of the progress record: its name and whether it is unlocked.

#include <string>

#include "platform/storage/ObjectSerializer.h"

namespace game {

struct WeaponSelectionData {
  std::string Name = "Weapon";
  bool unlock = false;

  WeaponSelectionData() = default;
  explicit WeaponSelectionData(bool isunlock) : unlock(isunlock) {}
  bool operator==(const WeaponSelectionData&) const = default;
};

}  // namespace game

template <>
struct zv::SavedRecord<game::WeaponSelectionData> {
  static constexpr std::string_view name = "WeaponSelectionData";
  static constexpr auto members =
      std::make_tuple(zv::SavedMember{"Name", &game::WeaponSelectionData::Name},
                      zv::SavedMember{"unlock", &game::WeaponSelectionData::unlock});
};
