#include "level/HumanoidBehavior.h"

#include <gtest/gtest.h>

#include "level/ActionTrigger.h"
#include "level/CharacterFixture.h"
#include "level/LookAtIKHandler.h"
#include "level/RagDoll.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Time.h"
#include "platform/ik/LookAtIK.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {

class HumanoidBehaviorTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteCharacterContent(tw); }
  zvtest::TestWorld tw;
};

TEST_F(HumanoidBehaviorTest, StartsItsDefaultActionAndStopsIntoNone) {
  tw.Load({{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
           {{"name", "Kid"},
            {"components",
             {{{"type", "Animator"}, {"controller", {{"asset", "hero.controller.json"}}}},
              {{"type", "HumanoidBehavior"}, {"DefaultAction", {{"ref", "Kid/Wave"}}}}}},
            {"children",
             {{{"name", "Wave"},
               {"components",
                {{{"type", "ActionTrigger"},
                  {"ActionToPerform", "Wave"},
                  {"Behavior", {{"ref", "Kid"}}}}}}}}}}});
  tw.Frames(1);
  auto& kid = *tw.Get<HumanoidBehavior>("Kid");
  auto& anim = *tw.Get<zv::Animator>("Kid");
  EXPECT_EQ(kid.ActionPerforming, "Wave");
  EXPECT_EQ(kid.CurrentTrigger.Get(), tw.Get<ActionTrigger>("Kid/Wave"));
  EXPECT_TRUE(anim.GetBool("Action"));
  tw.Seconds(0.2);
  EXPECT_TRUE(anim.IsInState("Wave")) << anim.currentStateName();
  kid.StopAction();
  EXPECT_FALSE(anim.GetBool("Action"));
  tw.Seconds(0.2);
  EXPECT_TRUE(anim.IsInState("None")) << anim.currentStateName();
}

TEST_F(HumanoidBehaviorTest, LookAtTurnsOnlyAboutTheVerticalAxis) {
  tw.Load({{{"name", "Kid"}, {"components", {{{"type", "HumanoidBehavior"}}}}},
           {{"name", "Door"}, {"position", {5, 3, 0}}}});
  tw.Frames(1);
  auto& kid = *tw.Get<HumanoidBehavior>("Kid");
  for (int i = 0; i < 120; ++i) {
    kid.LookAt(tw.Find("Door")->transform(), 10);
    tw.Frames(1);
  }
  const glm::vec3 forward = tw.Find("Kid")->transform()->forward();
  EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "no pitch towards the raised target";
  EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
}

TEST_F(HumanoidBehaviorTest, RagDollStopsTheAnimationBetweenOneAndFourSeconds) {
  tw.Load({{{"name", "Doll"},
            {"components",
             {{{"type", "Animator"}, {"controller", {{"asset", "hero.controller.json"}}}},
              {{"type", "RagDoll"}}}}}});
  tw.Frames(1);
  auto& doll = *tw.Get<RagDoll>("Doll");
  EXPECT_GE(doll.time, 1.0f);
  EXPECT_LE(doll.time, 4.0f);
  tw.Seconds(doll.time - 0.1);
  EXPECT_TRUE(tw.Get<zv::Animator>("Doll")->enabled());
  tw.Seconds(0.2);
  EXPECT_FALSE(tw.Get<zv::Animator>("Doll")->enabled());
}

TEST_F(HumanoidBehaviorTest, LookWeightRisesWhenTheCameraIsBehindAndDropsWhileMoving) {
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
  tw.Seconds(0.25);
  EXPECT_TRUE(handler.look) << "the camera is behind: 180 degrees >= 75";
  EXPECT_NEAR(handler.w, 0.5f, 0.05f) << "2 per second";
  EXPECT_FLOAT_EQ(tw.Get<zv::LookAtIK>("Hero")->weight, handler.w);
  tw.Get<zv::Rigidbody>("Hero")->SetVelocity({0, 0, 2});
  tw.Frames(1);
  EXPECT_FALSE(handler.look);
  tw.Get<zv::Rigidbody>("Hero")->SetVelocity({0, 0, 0});
  tw.Find("Cam")->transform()->SetPosition({0, 1, 5});
  tw.Seconds(0.5);
  EXPECT_FALSE(handler.look) << "in front: 0 degrees";
  EXPECT_FLOAT_EQ(handler.w, 0.0f);
}

}  // namespace
}  // namespace game
