/*
 * Builds the first-start record in its constructor, sized by the constants below.
 */
#include "core/GameData.h"

#include <string>

namespace game {
namespace {

constexpr int kWeaponCategories = 2;
constexpr int kWeaponsPerCategory = 5;
constexpr int kLevels = 10;

}  // namespace

GameData::GameData() : m_PlayerData(0), m_CharacterData(0) {
  for (int c = 0; c < kWeaponCategories; ++c) {
    WeaponCategoriesData category(kWeaponsPerCategory);
    for (int w = 0; w < kWeaponsPerCategory; ++w) category.Weapon[w] = WeaponSelectionData(w == 0);
    m_WeaponData.m_Weapons.push_back(std::move(category));
  }
  EpisodeData episode(kLevels, true);
  // Names count from 1 while indexes count from 0: l = 0 gives "Level1", open, and l = 9 gives
  // "Level10", locked.
  for (int l = 0; l < kLevels; ++l) {
    episode.m_LevelData[l] = LevelData("Level" + std::to_string(l + 1), l == 0);
  }
  m_EpisodeData.push_back(std::move(episode));
}

}  // namespace game
