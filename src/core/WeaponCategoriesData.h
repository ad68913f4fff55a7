#pragma once
// One weapon category of the progress record: its slots.

#include <cstdint>
#include <vector>

#include "core/WeaponSelectionData.h"
#include "platform/storage/ObjectSerializer.h"

namespace game {

struct WeaponCategoriesData {
  std::vector<WeaponSelectionData> Weapon;

  WeaponCategoriesData() = default;
  // `size` fresh slots (locked, named "Weapon") for the caller to fill; a negative size gives none.
  explicit WeaponCategoriesData(std::int32_t size) : Weapon(size > 0 ? size : 0) {}
  bool operator==(const WeaponCategoriesData&) const = default;
};

}  // namespace game

template <>
struct zv::SavedRecord<game::WeaponCategoriesData> {
  static constexpr std::string_view name = "WeaponCategoriesData";
  static constexpr auto members =
      std::make_tuple(zv::SavedMember{"Weapon", &game::WeaponCategoriesData::Weapon});
};
