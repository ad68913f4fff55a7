/*
 * Plays an action on a character through ActionTrigger and checks the placement, animator flag,
 * scene events and hand IK that go with it. SetAction starts everything and StopAction ends it,
 * while placement runs over the frames in between. Scene events call a recorder whose numbered
 * entries in the journal show which event ran. One group of tests names the character in the
 * level, the last test lets the trigger find the player through GameManager.
 */
#include "level/ActionTrigger.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "level/AnimationEventTriggers.h"
#include "level/CharacterFixture.h"
#include "level/HumanoidBehavior.h"
#include "level/StateIK.h"
#include "platform/animation/Animator.h"
#include "platform/ik/FullBodyBipedIK.h"
#include "support/Journal.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using zvtest::Journal;

// The trigger Wave drives Kid, who starts at the origin, toward Chair at (3, 0, 4), a gap of
// exactly 5 m. In the journal 1 to 3 stand for the animation callbacks, 10 for the start of the
// action and 11 for its stop.
class ActionTriggerTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteCharacterContent(tw); }
  // The flag chooses how Kid gets to the chair: false snaps there, true glides.
  void Load(bool lerp) {
    tw.Load({{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
             {{"name", "Log"}, {"components", {{{"type", "TestRecorder"}}}}},
             {{"name", "Chair"}, {"position", {3, 0, 4}}, {"rotation", {0, 90, 0}}},
             {{"name", "Kid"},
              {"components",
               {{{"type", "Animator"}, {"controller", {{"asset", "hero.controller.json"}}}},
                {{"type", "HumanoidBehavior"}},
                {{"type", "AnimationEventTriggers"},
                 {"AnimationCallBacks",
                  {{{"EventCallBack", "Give"}, {"OnEventCallBack", Ping(1)}},
                   {{"EventCallBack", "Give"}, {"OnEventCallBack", Ping(2)}},
                   {{"EventCallBack", "Take"}, {"OnEventCallBack", Ping(3)}}}}}}}},
             {{"name", "Wave"},
              {"components",
               {{{"type", "ActionTrigger"},
                 {"ActionToPerform", "Wave"},
                 {"Behavior", {{"ref", "Kid"}}},
                 {"AnimationEvents", {{"ref", "Kid"}}},
                 {"TeleportPosition", {{"ref", "Chair"}}},
                 {"Lerp", lerp},
                 {"OnActionStart", Ping(10)},
                 {"OnActionStop", Ping(11)}}}}}});
    tw.Frames(1);
  }
  // Builds an event list with a single call, which shows up in the journal as Log.SetCount(n).
  static nlohmann::json Ping(int n) {
    return {{{"ref", "Log"}, {"component", "TestRecorder"}, {"call", "SetCount"}, {"arg", n}}};
  }
  zv::Transform& Kid() { return *tw.Find("Kid")->transform(); }
  zvtest::TestWorld tw;
};

TEST_F(ActionTriggerTest, SnapPlacementRepeatsForItsTimeThenLetsGo) {
  Load(false);
  tw.Get<ActionTrigger>("Wave")->SetAction();
  auto& anim = *tw.Get<zv::Animator>("Kid");
  // No frame has run since SetAction, so the flag, the action's name and the start event are all
  // set by the call itself.
  EXPECT_TRUE(anim.GetBool("Action"));
  EXPECT_EQ(tw.Get<HumanoidBehavior>("Kid")->ActionPerforming, "Wave");
  EXPECT_FALSE(Journal::Matching("SetCount(10)").empty());
  tw.Frames(1);
  EXPECT_NEAR(glm::distance(Kid().position(), glm::vec3(3, 0, 4)), 0.0f, 1e-5f);
  Kid().SetPosition({0, 0, 0});  // pushed away while placing: snapped back next frame
  tw.Frames(1);
  EXPECT_NEAR(glm::distance(Kid().position(), glm::vec3(3, 0, 4)), 0.0f, 1e-5f);
  // Snapping is over within this time, whereas a glide is still under way after a full second.
  tw.Seconds(0.6);
  EXPECT_TRUE(tw.Get<ActionTrigger>("Wave")->PositionSet);
  Kid().SetPosition({0, 0, 0});
  // If placement were still running, one of these frames would put Kid back on the chair.
  tw.Frames(2);
  EXPECT_NEAR(glm::length(Kid().position()), 0.0f, 1e-5f) << "placement is over";

  tw.Get<ActionTrigger>("Wave")->StopAction();
  EXPECT_FALSE(anim.GetBool("Action"));
  EXPECT_FALSE(Journal::Matching("SetCount(11)").empty());
}

TEST_F(ActionTriggerTest, GlideNeverQuiteArrivesAndStopsAfterItsTime) {
  Load(true);
  tw.Get<ActionTrigger>("Wave")->SetAction();
  // Each frame covers 1/30 of what is left, so after 60 frames about 5 * (29/30)^60 = 0.65 m
  // remains. Here halfway means half of the time, not of the distance.
  tw.Seconds(1);
  const float halfway = glm::distance(Kid().position(), glm::vec3(3, 0, 4));
  EXPECT_GT(halfway, 0.5f);
  EXPECT_LT(halfway, 3.0f);
  // Past two seconds roughly 0.09 m remains, well under the 0.25 m allowed.
  tw.Seconds(1.1);
  auto* action = tw.Get<ActionTrigger>("Wave");
  EXPECT_TRUE(action->PositionSet);
  const float left = glm::distance(Kid().position(), glm::vec3(3, 0, 4));
  EXPECT_GT(left, 0.0f) << "a glide only approaches";
  EXPECT_LT(left, 0.05f * 5.0f) << "about 98% of the gap is covered";
  tw.Seconds(1);
  // Another second of gliding would shrink the gap much further, so an unchanged value shows that
  // the updates have ended.
  EXPECT_FLOAT_EQ(glm::distance(Kid().position(), glm::vec3(3, 0, 4)), left) << "stopped";
}

TEST_F(ActionTriggerTest, AnimationEventsAreAnsweredByTheFirstEntryOfTheirName) {
  Load(false);
  tw.Get<ActionTrigger>("Wave")->SetAction();
  auto* kid = tw.Get<HumanoidBehavior>("Kid");
  // SetAction hands the trigger's callbacks to the behaviour. Without them the ActionEvents calls
  // below would have nothing to look up.
  ASSERT_EQ(kid->AnimationTriggers.Get(), tw.Get<AnimationEventTriggers>("Kid"));
  (void)Journal::Take();
  // The journal was emptied first, so the start event 10 is not in the list. Give has two entries
  // and only the first, 1, answers; Nobody has none and leaves no trace.
  kid->ActionEvents("Give");
  kid->ActionEvents("Nobody");
  kid->ActionEvents("Take");
  EXPECT_EQ(Journal::Matching("SetCount"),
            (std::vector<std::string>{"Log.SetCount(1)", "Log.SetCount(3)"}));
}

TEST_F(ActionTriggerTest, ANewActionWhilePlacingRestartsWithoutDoubleSpeed) {
  Load(true);
  auto* action = tw.Get<ActionTrigger>("Wave");
  action->SetAction();
  action->SetAction();
  // Counted before the frame runs: two SetAction calls have left one tick handler. Two would glide
  // twice in a frame and leave about 4.67 m instead of 4.83, outside the tolerance of 0.01.
  const size_t ticks = tw.Get<GameManager>("GameManager")->m_TickUpdate.size();
  tw.Frames(1);
  // One frame of glide at 2/s covers 1/30 of the 5 m gap.
  EXPECT_NEAR(glm::distance(Kid().position(), glm::vec3(3, 0, 4)), 5.0f * (1 - 1.0f / 30), 0.01f);
  EXPECT_EQ(ticks, 1u);
}

// The player's own action: the trigger names no character, so it takes the GameManager's player,
// and its StateIK takes the player's full-body solver and puts her left hand on the cup.
TEST(ActionTriggerPlayerTest, IsPlayerActsThroughThePlayerAndItsIkFollowsTheAction) {
  zvtest::TestWorld tw;
  test::WriteCharacterContent(tw);
  // Neither component names its character here: the trigger has no Behavior and StateIK has no
  // Body, so both have to be filled in when the action starts.
  tw.Load(nlohmann::json::parse(R"([
    { "name": "GameManager", "components": [ { "type": "GameManager", "Player": { "ref": "Teacher" } } ] },
    { "name": "Teacher", "components": [
        { "type": "Animator", "controller": { "asset": "hero.controller.json" } },
        { "type": "HumanoidBehavior" } ],
      "children": [ { "name": "Rig", "components": [ { "type": "FullBodyBipedIK" } ] } ] },
    { "name": "Cup", "position": [1, 1, 0] },
    { "name": "Wave", "components": [
        { "type": "StateIK", "IsPlayer": true, "LeftHand": { "ref": "Cup" } },
        { "type": "ActionTrigger", "ActionToPerform": "Wave", "IsPlayer": true,
          "Ik": { "ref": "Wave" } } ] }
  ])"));
  // One frame runs first, before the trigger asks for the player.
  tw.Frames(1);
  auto& trigger = *tw.Get<ActionTrigger>("Wave");
  auto& body = *tw.Get<zv::FullBodyBipedIK>("Teacher/Rig");
  trigger.SetAction();
  EXPECT_EQ(trigger.Behavior.Get(), tw.Get<HumanoidBehavior>("Teacher"));
  EXPECT_EQ(tw.Get<HumanoidBehavior>("Teacher")->ActionPerforming, "Wave");
  EXPECT_TRUE(tw.Get<zv::Animator>("Teacher")->GetBool("Action"));
  EXPECT_EQ(tw.Get<StateIK>("Wave")->Body.Get(), &body);
  EXPECT_EQ(body.leftHandEffector.target.Get(), tw.Find("Cup")->transform());
  // The hand is given full weight in the SetAction call, with no frame needed.
  EXPECT_FLOAT_EQ(body.leftHandEffector.positionWeight, 1.0f);
  // The flag changes at once but the animator's state only as frames run; 12 frames give the
  // transition 0.2 seconds.
  tw.Frames(12);
  EXPECT_TRUE(tw.Get<zv::Animator>("Teacher")->IsInState("Wave"));

  trigger.StopAction();
  EXPECT_FALSE(tw.Get<zv::Animator>("Teacher")->GetBool("Action"));
  // Stopping takes the weight back to zero at once, which lets go of the cup.
  EXPECT_FLOAT_EQ(body.leftHandEffector.positionWeight, 0.0f);
  tw.Frames(12);
  EXPECT_TRUE(tw.Get<zv::Animator>("Teacher")->IsInState("None"));
}

}  // namespace
}  // namespace game
