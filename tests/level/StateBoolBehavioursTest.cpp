// The animation-state behaviours that hold a bool parameter while a state plays
// (m_AnimatorSetBool) or clear it when the state is left (m_AnimatorExitBool).

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// The test steers the animator with the Go parameter alone: true leads from Idle to Sit, false
// leads back. Both behaviours sit on the Sit state, so Idle serves as the state in which nothing
// should write Seated or Busy.
class StateBoolBehavioursTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.content().Asset("sit.controller.json", nlohmann::json::parse(R"({
      "type": "AnimatorController",
      "parameters": [ { "name": "Go", "kind": "bool" }, { "name": "Seated", "kind": "bool" },
                      { "name": "Busy", "kind": "bool" } ],
      "default": "Idle",
      "states": [ { "name": "Idle", "length": 1, "loop": true },
        { "name": "Sit", "length": 1, "loop": true, "behaviours": [
          { "type": "m_AnimatorSetBool", "BoolString": "Seated", "BoolEnterValue": true,
            "BoolUpdate": true, "BoolExitValue": false },
          { "type": "m_AnimatorExitBool", "BoolString": "Busy" } ] } ],
      "transitions": [ { "from": "Idle", "to": "Sit", "when": [["Go", "==", true]] },
                       { "from": "Sit", "to": "Idle", "when": [["Go", "==", false]] } ]
    })"));
    tw.Load({{{"name", "Kid"},
              {"components",
               {{{"type", "Animator"}, {"controller", {{"asset", "sit.controller.json"}}}}}}}});
    tw.Frames(1);
    anim = tw.Get<zv::Animator>("Kid");
  }
  zvtest::TestWorld tw;
  zv::Animator* anim = nullptr;
};

TEST_F(StateBoolBehavioursTest, TheBoolIsSetOnEntryHeldEveryUpdateAndClearedOnExit) {
  anim->SetBool("Go", true);
  tw.Frames(2);
  ASSERT_TRUE(anim->IsInState("Sit"));
  EXPECT_TRUE(anim->GetBool("Seated")) << "entry value";
  // Overwriting the entry value makes the next check meaningful: Seated can be true again a frame
  // later only if the running state writes it. Busy is raised here so that there is something for
  // the exit to clear.
  anim->SetBool("Seated", false);
  anim->SetBool("Busy", true);
  tw.Frames(1);
  EXPECT_TRUE(anim->GetBool("Seated")) << "held while the state plays";
  EXPECT_TRUE(anim->GetBool("Busy")) << "only the exit clears it";

  // Leaving Sit writes the exit value false to Seated and clears Busy, which was still true a
  // moment ago.
  anim->SetBool("Go", false);
  tw.Frames(2);
  ASSERT_TRUE(anim->IsInState("Idle"));
  EXPECT_FALSE(anim->GetBool("Seated")) << "exit value";
  EXPECT_FALSE(anim->GetBool("Busy"));
  // Raised again in Idle, Busy must survive two frames, which shows that the clearing belongs to
  // the exit and does not go on afterwards.
  anim->SetBool("Busy", true);
  tw.Frames(2);
  EXPECT_TRUE(anim->GetBool("Busy")) << "outside the state nothing touches it";
}

}  // namespace
}  // namespace game
