// CameraTargetSetPlayer: waits for a game manager however long it takes, then points its camera at
// the player's model, following and aiming as its flags say.

#include "level/CameraTargetSetPlayer.h"

#include <gtest/gtest.h>

#include "level/CharacterFixture.h"
#include "platform/camera/VirtualCamera.h"

namespace game {
namespace {

TEST(CameraTargetSetPlayerTest, WaitsForTheGameManagerThenTargetsThePlayersModel) {
  zvtest::TestWorld tw;
  test::WriteCharacterContent(tw);
  nlohmann::json level = test::CharacterLevel({{"m_Character", {{"ref", "Hero/Model"}}}});
  level[2]["children"] = {{{"name", "Model"}, {"components", {{{"type", "Animator"}}}}}};
  level[0]["active"] = false;  // no game manager yet
  level.push_back(
      {{"name", "Both"},
       {"components", {{{"type", "VirtualCamera"}}, {{"type", "CameraTargetSetPlayer"}}}}});
  level.push_back(
      {{"name", "AimOnly"},
       {"components",
        {{{"type", "VirtualCamera"}}, {{"type", "CameraTargetSetPlayer"}, {"SetFollow", false}}}}});
  tw.Load(level);
  tw.Frames(30);
  EXPECT_EQ(tw.Get<zv::VirtualCamera>("Both")->lookAt.Get(), nullptr);
  tw.Find("GameManager")->SetActive(true);
  tw.Frames(2);
  const zv::Transform* model = tw.Find("Hero/Model")->transform();
  EXPECT_EQ(tw.Get<zv::VirtualCamera>("Both")->follow.Get(), model);
  EXPECT_EQ(tw.Get<zv::VirtualCamera>("Both")->lookAt.Get(), model);
  EXPECT_EQ(tw.Get<zv::VirtualCamera>("AimOnly")->follow.Get(), nullptr);
  EXPECT_EQ(tw.Get<zv::VirtualCamera>("AimOnly")->lookAt.Get(), model);
}

}  // namespace
}  // namespace game
