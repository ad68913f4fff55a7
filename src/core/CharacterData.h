/*
 * Holds one selection index, 0 by default, next to the SavedRecord description that names it for
 * the serializer; a field added to the struct needs its own SavedMember entry there.
 */
#pragma once
// The selected character of the progress record.

#include <cstdint>

#include "platform/storage/ObjectSerializer.h"

namespace game {

struct CharacterData {
  std::int32_t CurrentCharacter = 0;

  CharacterData() = default;
  explicit CharacterData(std::int32_t currentcharacter) : CurrentCharacter(currentcharacter) {}
  bool operator==(const CharacterData&) const = default;
};

}  // namespace game

template <>
struct zv::SavedRecord<game::CharacterData> {
  static constexpr std::string_view name = "CharacterData";
  static constexpr auto members =
      std::make_tuple(zv::SavedMember{"CurrentCharacter", &game::CharacterData::CurrentCharacter});
};
