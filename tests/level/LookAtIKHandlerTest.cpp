/*
 * Checks how LookAtIKHandler turns the camera's place and the body's motion into its look flag,
 * and how its weight w follows that flag and reaches the LookAtIK on the same object.
 */
#include "level/LookAtIKHandler.h"

#include <gtest/gtest.h>

#include "level/CharacterFixture.h"
#include "platform/ik/LookAtIK.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {

class LookAtIKHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteCharacterContent(tw); }
  zvtest::TestWorld tw;
};

TEST_F(LookAtIKHandlerTest, LookWeightRisesWhenTheCameraIsBehindAndDropsWhileMoving) {
  tw.Load({{{"name", "GameManager"},
            {"components", {{{"type", "GameManager"}, {"Player", {{"ref", "Hero"}}}}}}},
           {{"name", "Cam"}, {"position", {0, 1, -5}}, {"components", {{{"type", "Camera"}}}}},
           {{"name", "Hero"},
            {"components",
             {{{"type", "Animator"}},
              {{"type", "Rigidbody"}, {"useGravity", false}},
              {{"type", "LookAtIK"}},
              {{"type", "LookAtIKHandler"}, {"camera", {{"ref", "Cam"}}}}}}}});
  tw.Frames(1);
  auto& handler = *tw.Get<LookAtIKHandler>("Hero");
  // At 2 per second, 0.25 s brings w from 0 to 0.5.
  tw.Seconds(0.25);
  EXPECT_TRUE(handler.look) << "the camera is behind: 180 degrees >= 75";
  EXPECT_NEAR(handler.w, 0.5f, 0.05f) << "2 per second";
  EXPECT_FLOAT_EQ(tw.Get<zv::LookAtIK>("Hero")->weight, handler.w);
  // The camera stays behind, so only the motion can clear the flag.
  tw.Get<zv::Rigidbody>("Hero")->SetVelocity({0, 0, 2});
  tw.Frames(1);
  EXPECT_FALSE(handler.look);
  // At rest again, so that the camera's new place in front is the only reason left for not
  // looking.
  tw.Get<zv::Rigidbody>("Hero")->SetVelocity({0, 0, 0});
  tw.Find("Cam")->transform()->SetPosition({0, 1, 5});
  tw.Seconds(0.5);
  EXPECT_FALSE(handler.look) << "in front: 0 degrees";
  EXPECT_FLOAT_EQ(handler.w, 0.0f);
}

}  // namespace
}  // namespace game
