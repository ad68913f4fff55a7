// State behaviours: enter, update and exit around cross-fades of any length, one instance per
// animator with the asset's fields, and a callback that takes the controller away mid-update.

#include "platform/animation/StateMachineBehaviour.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation/AnimatorFixture.h"
#include "platform/reflect/Registration.h"
#include "support/Journal.h"

namespace test_state_behaviour {

// Journals "<Label>.<Callback> #<entries so far> in <animator's current state>".
class StateLog : public zv::StateMachineBehaviour {
 public:
  // Set per state from the JSON asset, so a journal line tells which state's behaviour wrote it.
  std::string Label;
  bool DropController = false;  // takes the animator's controller away on enter
  // Not registered as a field below, so the asset cannot set it and it starts at 0 in each new
  // instance. The number in a journal line therefore tells a fresh instance from one that was kept
  // or shared.
  int entered = 0;

  // Counts first, so the first entry reads "#1", and journals before dropping the controller,
  // while the animator still has a current state to name.
  void OnStateEnter(zv::Animator& animator) override {
    ++entered;
    Note("Enter", animator);
    if (DropController) animator.SetController(nullptr);
  }
  void OnStateUpdate(zv::Animator& animator) override { Note("Update", animator); }
  void OnStateExit(zv::Animator& animator) override { Note("Exit", animator); }

 private:
  void Note(const char* what, const zv::Animator& animator) const {
    zvtest::Journal::Add(Label + "." + what + " #" + std::to_string(entered) + " in " +
                         animator.currentStateName());
  }
};

}  // namespace test_state_behaviour

// "TestStateLog" is the name the JSON documents below give as a behaviour's type.
ZV_REGISTER_STATE_BEHAVIOUR(test_state_behaviour::StateLog, "TestStateLog",
                            field("Label", &test_state_behaviour::StateLog::Label),
                            field("DropController",
                                  &test_state_behaviour::StateLog::DropController));

namespace {

using Json = nlohmann::json;
using Lines = std::vector<std::string>;
using zvtest::Journal;

class StateMachineBehaviourTest : public zvtest::AnimatorFixture {
 protected:
  // Idle and Walk, each with a StateLog, and Idle -> Walk on the trigger Go over `duration`.
  static Json TwoStates(double duration) {
    // Both states loop and Go is the one condition, so only the trigger is set up to leave Idle,
    // and no transition leads back from Walk.
    Json doc = R"({ "type": "AnimatorController",
      "parameters": [ { "name": "Go", "kind": "trigger" } ],
      "states": [
        { "name": "Idle", "length": 1, "loop": true,
          "behaviours": [ { "type": "TestStateLog", "Label": "idle" } ] },
        { "name": "Walk", "length": 1, "loop": true,
          "behaviours": [ { "type": "TestStateLog", "Label": "walk" } ] } ],
      "transitions": [ { "from": "Idle", "to": "Walk", "when": [ ["Go"] ] } ] })"_json;
    doc["transitions"][0]["duration"] = duration;
    return doc;
  }
};

TEST_F(StateMachineBehaviourTest, EnterWhenTheFadeStartsUpdateWhilePlayingExitWhenItEnds) {
  // Three frames' worth of fade: of the four frames run after the trigger, the first starts the
  // fade, the next two play both states, and the fourth makes Walk current.
  zv::Animator* a = Spawn(TwoStates(3 * zvtest::TestWorld::kDt));
  // Idle's Enter is still expected after this, since it comes with the first frame and not with
  // the spawn.
  Journal::Clear();
  tw.Frames(2);
  EXPECT_EQ(Journal::Take(),
            (Lines{"idle.Enter #1 in Idle", "idle.Update #1 in Idle", "idle.Update #1 in Idle"}));
  a->SetTrigger("Go");
  tw.Frames(4);
  EXPECT_EQ(Journal::Take(),
            (Lines{// the fade starts: Walk enters while Idle is still current
                   "walk.Enter #1 in Idle", "idle.Update #1 in Idle", "walk.Update #1 in Idle",
                   // both play through the fade
                   "idle.Update #1 in Idle", "walk.Update #1 in Idle", "idle.Update #1 in Idle",
                   "walk.Update #1 in Idle",
                   // 3 frames on, the fade ends and Idle exits
                   "idle.Exit #1 in Walk", "walk.Update #1 in Walk"}));
}

TEST_F(StateMachineBehaviourTest, AFadeOfNoTimeEntersAndExitsInOneUpdate) {
  zv::Animator* a = Spawn(TwoStates(0));
  tw.Frames(1);
  Journal::Clear();
  a->SetTrigger("Go");
  tw.Frames(1);
  // Idle gets no update in this frame: Walk enters while Idle is current, then takes over, Idle
  // exits, and Walk alone updates.
  EXPECT_EQ(Journal::Take(),
            (Lines{"walk.Enter #1 in Idle", "idle.Exit #1 in Walk", "walk.Update #1 in Walk"}));
}

TEST_F(StateMachineBehaviourTest, EachAnimatorHasInstancesOfItsOwnWithTheAssetsFields) {
  auto controller = Controller(TwoStates(0), "Shared");
  zv::Animator* first = Make("First", controller);
  zv::Animator* second = Make("Second", controller);
  tw.Frames(1);
  first->SetTrigger("Go");
  second->SetTrigger("Go");
  tw.Frames(1);
  EXPECT_EQ(Journal::Matching("walk.Enter"),
            (Lines{"walk.Enter #1 in Idle", "walk.Enter #1 in Idle"}))
      << "a shared instance would have counted two entries";
}

TEST_F(StateMachineBehaviourTest, DisablingTheAnimatorStartsTheDefaultStateOverWithFreshInstances) {
  zv::Animator* a = Spawn(TwoStates(0));
  tw.Frames(1);
  a->SetEnabled(false);
  a->SetEnabled(true);
  tw.Frames(1);
  // A kept instance would make the second line read "#2". Go is not set in this test, so both
  // entries are Idle's.
  EXPECT_EQ(Journal::Matching("Enter"), (Lines{"idle.Enter #1 in Idle", "idle.Enter #1 in Idle"}));
  EXPECT_TRUE(Journal::Matching("Exit").empty()) << "a reset is not an exit";
}

TEST_F(StateMachineBehaviourTest, ACallbackThatTakesTheControllerAwayEndsTheUpdateSafely) {
  Json doc = TwoStates(0.5);
  // Index 1 is Walk, so the controller goes at the moment the fade starts, with Idle still
  // current.
  doc["states"][1]["behaviours"][0]["DropController"] = true;
  zv::Animator* a = Spawn(doc);
  tw.Frames(1);
  Journal::Clear();
  a->SetTrigger("Go");
  tw.Frames(3);
  // Neither the updates that both states would get in that frame nor a later exit of Idle may
  // appear.
  EXPECT_EQ(Journal::Take(), Lines{"walk.Enter #1 in Idle"})
      << "nothing of the old controller ran after";
  EXPECT_EQ(a->currentStateName(), "");
}

}  // namespace
