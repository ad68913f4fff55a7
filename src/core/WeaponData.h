/*
 * Holds the weapon part of the progress record and, in the SavedRecord specialization, the names
 * its members are saved under.
 */
#pragma once
// The weapons of the progress record: the three selected weapons and every category's slots.

#include <cstdint>
#include <vector>

#include "core/WeaponCategoriesData.h"
#include "platform/storage/ObjectSerializer.h"

namespace game {

struct WeaponData {
  std::int32_t CurrentLightWeapon = 0;
  std::int32_t CurrentHeavyWeapon = 0;
  std::int32_t CurrentRangedWeapon = 0;
  std::vector<WeaponCategoriesData> m_Weapons;

  // Compares the three selections and, through the nested vectors, the slots of the categories in
  // order.
  bool operator==(const WeaponData&) const = default;
};

}  // namespace game

template <>
struct zv::SavedRecord<game::WeaponData> {
  static constexpr std::string_view name = "WeaponData";
  // Members are listed one by one, so a field added to the struct needs its own entry here. The
  // quoted names do not follow a C++ rename.
  static constexpr auto members = std::make_tuple(
      zv::SavedMember{"CurrentLightWeapon", &game::WeaponData::CurrentLightWeapon},
      zv::SavedMember{"CurrentHeavyWeapon", &game::WeaponData::CurrentHeavyWeapon},
      zv::SavedMember{"CurrentRangedWeapon", &game::WeaponData::CurrentRangedWeapon},
      zv::SavedMember{"m_Weapons", &game::WeaponData::m_Weapons});
};
