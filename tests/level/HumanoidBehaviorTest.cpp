/*
 * Drives a HumanoidBehavior in a loaded test world. One test follows an action from the
 * DefaultAction reference through its trigger to the animator's flag and state, then stops it. The
 * other turns the object towards a raised target over many frames and reads its facing.
 */
#include "level/HumanoidBehavior.h"

#include <gtest/gtest.h>

#include "level/ActionTrigger.h"
#include "level/CharacterFixture.h"
#include "platform/animation/Animator.h"

namespace game {
namespace {

class HumanoidBehaviorTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteCharacterContent(tw); }
  zvtest::TestWorld tw;
};

TEST_F(HumanoidBehaviorTest, StartsItsDefaultActionAndStopsIntoNone) {
  // Kid and its Wave child refer to each other: DefaultAction names the trigger, and the trigger's
  // Behavior names Kid.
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
  // The flag is set at once, but the animator needs some frames to reach the state.
  tw.Seconds(0.2);
  EXPECT_TRUE(anim.IsInState("Wave")) << anim.currentStateName();
  kid.StopAction();
  EXPECT_FALSE(anim.GetBool("Action"));
  tw.Seconds(0.2);
  EXPECT_TRUE(anim.IsInState("None")) << anim.currentStateName();
}

TEST_F(HumanoidBehaviorTest, LookAtTurnsOnlyAboutTheVerticalAxis) {
  // Flattened, the way to the door is (1, 0, 0). A full aim would pitch up to y = 3 / sqrt(34),
  // about 0.51.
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

}  // namespace
}  // namespace game
