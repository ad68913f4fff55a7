// The safety volume below the level: a character who falls into it stands again where she last
// touched the ground, at rest; one it never saw grounded goes to its respawn point.

#include "level/SafetyVolume.h"

#include <gtest/gtest.h>

#include "level/CharacterController.h"
#include "level/CharacterFixture.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {

nlohmann::json LevelWithVolume(const glm::vec3& heroStart) {
  nlohmann::json level = test::CharacterLevel();
  level[2]["position"] = {heroStart.x, heroStart.y, heroStart.z};
  level.push_back({{"name", "Respawn"}, {"position", {-3, 0.2, 4}}});
  level.push_back({{"name", "Catch"},
                   {"layer", "Trigger"},
                   {"position", {0, -12, 0}},
                   {"components",
                    {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {400, 4, 400}}},
                     {{"type", "SafetyVolume"}, {"Respawn", {{"ref", "Respawn"}}}}}}});
  return level;
}

TEST(SafetyVolume, PutsAFallenCharacterBackWhereSheLastStood) {
  zvtest::TestWorld tw;
  test::WriteCharacterContent(tw);
  tw.Load(LevelWithVolume({1, 0, 2}));
  tw.Seconds(1.0);
  zv::GameObject* hero = tw.Find("Hero");
  ASSERT_TRUE(hero->GetComponent<CharacterController>()->m_IsGrounded);
  // Off the edge of the floor, well away from where she stood.
  hero->transform()->SetPosition({35, 1, 0});
  tw.Seconds(2.5);
  const glm::vec3 at = hero->transform()->position();
  EXPECT_NEAR(at.x, 1.0f, 0.2f);
  EXPECT_NEAR(at.z, 2.0f, 0.2f);
  EXPECT_GT(at.y, -0.5f) << "back on the floor, not falling on";
  EXPECT_LT(glm::length(hero->GetComponent<zv::Rigidbody>()->velocity()), 3.0f);
}

TEST(SafetyVolume, ACharacterNeverGroundedGoesToTheRespawnPoint) {
  zvtest::TestWorld tw;
  test::WriteCharacterContent(tw);
  tw.Load(LevelWithVolume({35, 1, 0}));
  tw.Seconds(2.5);
  const glm::vec3 at = tw.Find("Hero")->transform()->position();
  EXPECT_NEAR(at.x, -3.0f, 0.3f);
  EXPECT_NEAR(at.z, 4.0f, 0.3f);
  EXPECT_GT(at.y, -0.5f);
}

}  // namespace
}  // namespace game
