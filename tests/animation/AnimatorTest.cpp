// The animator: parameters of each kind driving transitions, exit times, triggers, damping,
// cross-fades, root motion and its hand-over, animation events, controller swaps, resets, warnings
// for unknown names, and the runner's probes of its fields.

#include "platform/animation/Animator.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation/AnimatorFixture.h"
#include "app/ProbeTarget.h"
#include "app/RunnerReadContext.h"
#include "app/StepContext.h"
#include "platform/engine/Transform.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/SettingsStore.h"

namespace test_animator {

// Receives animation events. An int overload of ActionEvents comes first, so the string one must
// be picked by its parameter.
class EventSink : public zv::Behaviour {
 public:
  std::vector<std::string> got;
  // Marks its entries with "#", so an event that reached the int overload would show up in the
  // recorded list.
  void ActionEventsNumber(int n) { got.push_back("#" + std::to_string(n)); }
  void ActionEvents(std::string arg) { got.push_back(std::move(arg)); }
};

// Takes the animator's root motion each frame instead of letting it move the transform.
class MoveTaker : public zv::Behaviour {
 public:
  int calls = 0;
  glm::vec3 taken{0.0f};

 protected:
  void OnAnimatorMove() override {
    ++calls;
    // deltaPosition holds the movement of the current frame alone, so the running sum is the whole
    // distance walked.
    taken += GetComponent<zv::Animator>()->deltaPosition();
  }
};

}  // namespace test_animator

// Both operations share one name, and the int one is registered first: a lookup by name alone
// would pick the wrong one.
ZV_REGISTER_COMPONENT(test_animator::EventSink, "TestAnimEventSink",
                      operation("ActionEvents", &test_animator::EventSink::ActionEventsNumber),
                      operation("ActionEvents", &test_animator::EventSink::ActionEvents));
ZV_REGISTER_COMPONENT(test_animator::MoveTaker, "TestAnimMoveTaker");

namespace {

using Json = nlohmann::json;
using test_animator::EventSink;
using test_animator::MoveTaker;
using zv::Animator;
using zvtest::TestWorld;

constexpr double kDt = TestWorld::kDt;

class AnimatorTest : public zvtest::AnimatorFixture {
 protected:
  // Frames until the animator is in `state`; how many it took, or -1.
  int FramesUntilIn(Animator* a, const std::string& state, int maxFrames = 240) {
    // The state is tested before each frame is run, so 0 means the animator was there already and
    // maxFrames is the largest count that can be returned.
    for (int i = 0; i <= maxFrames; ++i) {
      if (a->IsInState(state)) return i;
      tw.Frames(1);
    }
    return -1;
  }
};

TEST_F(AnimatorTest, ParametersOfEachKindDriveTheirTransitions) {
  Animator* a = Spawn(BaseController());
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->IsInState("Idle")) << "the default state, even before the first frame";
  struct Case {
    const char* what;
    // nearMiss leaves the condition just unmet, fire meets it, and release undoes it so that the
    // animator can return to Idle and stay there. For pose that means setting 0, or Idle would
    // lead straight back to Sit.
    std::function<void(Animator&)> nearMiss, fire, release;
    const char* state;
  };
  const Case cases[] = {
      {"float > 0.5", [](Animator& x) { x.SetFloat("Walk", 0.5f); },
       [](Animator& x) { x.SetFloat("Walk", 0.6f); }, [](Animator& x) { x.SetFloat("Walk", 0.4f); },
       "Walk"},
      {"int == 2", [](Animator& x) { x.SetInteger("pose", 1); },
       [](Animator& x) { x.SetInteger("pose", 2); }, [](Animator& x) { x.SetInteger("pose", 0); },
       "Sit"},
      {"trigger",
       [](Animator& x) {
         // Set and cleared before a frame runs, so no transition gets to see it.
         x.SetTrigger("Hit");
         x.ResetTrigger("Hit");
       },
       [](Animator& x) { x.SetTrigger("Hit"); }, [](Animator&) {}, "Jump"},
      {"bool == false", [](Animator& x) { x.SetBool("OnGround", true); },
       [](Animator& x) { x.SetBool("OnGround", false); },
       [](Animator& x) { x.SetBool("OnGround", true); }, "Fall"},
  };
  // One animator passes through all the cases, so each relies on the one before having brought it
  // back to Idle.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.nearMiss(*a);
    tw.Frames(3);
    EXPECT_TRUE(a->IsInState("Idle")) << a->currentStateName();
    c.fire(*a);
    tw.Frames(1);
    EXPECT_TRUE(a->IsInState(c.state))
        << "a transition without duration switches at once, got " << a->currentStateName();
    c.release(*a);
    // 60 frames are one second, enough for the 0.5 s Jump and Sit clips to reach their exit time
    // of 1.
    EXPECT_GE(FramesUntilIn(a, "Idle", 60), 0) << "back by its condition or its exit time";
  }
  // Setting and testing existing parameters by their own kind must not leave a single log line.
  EXPECT_TRUE(log.Entries().empty()) << log.Dump();
}

TEST_F(AnimatorTest, AnExitTimeLetsATransitionFireOnceTheClipReachesIt) {
  struct Case {
    const char* what;
    double length;
    bool loop;
    double speed;
    double exitTime;
    bool trigger;  // the transition also waits for a trigger, set from the start
    double expected;
  };
  // The expected time is exitTime x length / speed, because an exit time counts clip lengths: 0.5
  // x 1.0 / 2 = 0.25 s, and 2.5 passes of a 0.2 s loop = 0.5 s.
  const Case cases[] = {
      {"end of a clip that stops", 0.5, false, 1, 1.0, false, 0.5},
      {"half way, at double speed", 1.0, false, 2, 0.5, false, 0.25},
      {"counting loop passes", 0.2, true, 1, 2.5, false, 0.5},
      {"a condition waits for the exit time", 1.0, true, 1, 0.5, true, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "Exit" + std::to_string(&c - cases);
    Json doc = {{"type", "AnimatorController"},
                {"parameters", {{{"name", "Go"}, {"kind", "trigger"}}}},
                {"states",
                 {{{"name", "From"}, {"length", c.length}, {"loop", c.loop}, {"speed", c.speed}},
                  {{"name", "To"}, {"length", 1}}}},
                {"transitions", {{{"from", "From"}, {"to", "To"}, {"exitTime", c.exitTime}}}}};
    if (c.trigger) doc["transitions"][0]["when"] = {{"Go"}};
    Animator* a = Make(name, Controller(doc, name));
    // The trigger is set from the start, so only the exit time can hold the transition back. Were
    // the condition enough by itself, To would be reached in the first frame.
    if (c.trigger) a->SetTrigger("Go");
    const int frames = FramesUntilIn(a, "To");
    ASSERT_GE(frames, 0);
    // The frame that takes the transition may lie one frame beside the exact time, so the
    // tolerance is a frame and a half.
    EXPECT_NEAR(frames * kDt, c.expected, 1.5 * kDt);
  }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTakesItAndWaitsUntilThen) {
  Animator* a = Spawn(BaseController());
  a->SetTrigger("Hit");
  tw.Frames(1);
  EXPECT_TRUE(a->IsInState("Jump"));
  EXPECT_EQ(a->ParameterText("Hit"), "false") << "consumed when taken";
  ASSERT_GE(FramesUntilIn(a, "Idle"), 0);
  // Half a second in Idle, where a trigger that was still set would start another jump.
  tw.Frames(30);
  EXPECT_TRUE(a->IsInState("Idle")) << "one trigger, one jump";

  a->SetFloat("Walk", 1);
  tw.Frames(1);
  ASSERT_TRUE(a->IsInState("Walk"));
  a->SetTrigger("Hit");
  tw.Frames(10);
  EXPECT_TRUE(a->IsInState("Walk")) << "no transition out of Walk tests Hit";
  EXPECT_EQ(a->ParameterText("Hit"), "true") << "so it stays set";
  a->SetFloat("Walk", 0);
  // Walk to Idle and Idle to Jump are separate transitions, so the way back may take more than one
  // frame; three leave room for that.
  EXPECT_GE(FramesUntilIn(a, "Jump", 3), 0) << "back in Idle, the waiting trigger fires";
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndNeverRestartTheStateTheyLeadTo) {
  Animator* a = Spawn(BaseController());
  a->SetFloat("Walk", 1);
  // Both conditions now hold in the same frame: Idle's own transition to Walk and the one from "*"
  // to Fall. The order of evaluation alone decides.
  a->SetBool("OnGround", false);
  tw.Frames(1);
  EXPECT_TRUE(a->IsInState("Fall")) << "the \"*\" transition is evaluated before Idle's own";
  tw.Frames(30);
  EXPECT_TRUE(a->IsInState("Fall"));
  // OnGround is still false, so the "*" condition holds in every one of these frames. If it
  // restarted Fall, the time would stay near 0 and not reach 30/60 = 0.5. The frame that entered
  // Fall adds nothing to it.
  EXPECT_NEAR(a->normalizedTime(), 30 * kDt, 1e-4) << "Fall kept playing from its start";
}

TEST_F(AnimatorTest, ADampedFloatApproachesItsTargetOverTheDampTimeAtAnyFrameRate) {
  Animator* a = Spawn(BaseController());
  // The value after `seconds` of damped steps towards 1 at `fps`, from 0 at rest.
  auto damped = [&](int fps, double seconds) {
    a->SetFloat("Walk", 0);
    // Rounded and not cut off, because a product such as 0.2 x 60 need not come out as exactly 12
    // and a lost step would skew the comparison.
    const int steps = static_cast<int>(std::lround(seconds * fps));
    for (int i = 0; i < steps; ++i) a->SetFloat("Walk", 1, 0.2f, 1.0f / fps);
    return a->GetFloat("Walk");
  };
  EXPECT_NEAR(damped(60, 0.2), 0.594, 0.02) << "about 59% of the way after the damp time";
  EXPECT_GT(damped(60, 0.6), 0.97);
  for (double t : {0.1, 0.2, 0.4, 1.0}) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(damped(30, t), damped(120, t), 0.02) << "30 and 120 frames a second agree";
  }

  a->SetFloat("Walk", 0);
  float last = 0;
  // 120 steps of 1/30 s are 4 s, twenty times the damp time, so this also covers the long stretch
  // where the value sits at its target and rounding might push it over.
  for (int i = 0; i < 120; ++i) {
    a->SetFloat("Walk", 1, 0.2f, 1.0f / 30);
    const float v = a->GetFloat("Walk");
    ASSERT_GE(v, last) << "step " << i;
    ASSERT_LE(v, 1.0f) << "never past the target";
    last = v;
  }
  a->SetFloat("Walk", 0.25f, 0, 1.0f / 30);
  EXPECT_EQ(a->GetFloat("Walk"), 0.25f) << "no damp time sets at once";
  // A delta time of 0 must leave the value alone even though a damp time and a new target are
  // given, as happens while the game is frozen.
  a->SetFloat("Walk", 1, 0.2f, 0);
  EXPECT_EQ(a->GetFloat("Walk"), 0.25f) << "no time, no step";
}

TEST_F(AnimatorTest, ACrossFadeReachesTheNamedStateWhenItsDurationHasPassed) {
  Animator* a = Spawn(BaseController());
  tw.Frames(1);
  // The call only asks for the fade. The next update takes it up, so the state has not changed
  // when the following line looks.
  a->CrossFade("Sit", 0.1f);
  EXPECT_TRUE(a->IsInState("Idle"));
  tw.Frames(1);  // the fade starts in this frame's update
  EXPECT_TRUE(a->isInTransition());
  EXPECT_TRUE(a->IsInState("Idle")) << "the state being left is current until the fade ends";
  tw.Frames(5);
  EXPECT_TRUE(a->IsInState("Idle")) << "5 frames = 0.083 s of a 0.1 s fade";
  // The sixth frame after the fade began: 6/60 = 0.1 s, exactly its duration.
  tw.Frames(1);
  EXPECT_TRUE(a->IsInState("Sit"));
  EXPECT_EQ(a->currentStateName(), "Sit");
  EXPECT_FALSE(a->isInTransition());
  // Sit is 0.5 s long and has played for six frames, so the time reads 0.1 / 0.5 = 0.2. It is not
  // restarted when it becomes the current state.
  EXPECT_NEAR(a->normalizedTime(), 6 * kDt / 0.5, 1e-4) << "Sit played during the fade";

  a->CrossFadeInFixedTime("Sit", 0.1f);
  tw.Frames(3);
  EXPECT_FALSE(a->isInTransition()) << "a fade to the state already playing does nothing";
  // Three more frames on top of the six give 0.15 / 0.5 = 0.3; a fade that restarted Sit would
  // have fallen behind.
  EXPECT_NEAR(a->normalizedTime(), 9 * kDt / 0.5, 1e-4);

  a->CrossFade("Run", 0.1f);
  // The second call differs in duration only. The warning is tied to the name, so it is not given
  // again.
  a->CrossFade("Run", 0.2f);
  EXPECT_TRUE(a->IsInState("Sit"));
  EXPECT_EQ(log.Count(zv::LogLevel::Warning,
                      "Animator on 'Hero': no state named 'Run' in animators/T.controller.json"),
            1)
      << log.Dump();
}

TEST_F(AnimatorTest, ACrossFadeAskedForDuringAnotherEndsThatOneFirst) {
  Animator* a = Spawn(BaseController());
  a->CrossFade("Sit", 1.0f);
  tw.Frames(10);
  ASSERT_TRUE(a->isInTransition());
  // Asked for ten frames into a fade of 1 s, long before that one would end by itself.
  a->CrossFade("Jump", 0);
  tw.Frames(1);
  EXPECT_TRUE(a->IsInState("Jump")) << "Idle -> Sit ended at once, then Sit -> Jump in 0 s";
}

TEST_F(AnimatorTest, RootMotionMovesTheTransformAlongItsOwnForwardBySpeedAndTime) {
  struct Case {
    const char* what;
    float yaw;
    float speed;        // the animator's
    double stateSpeed;  // Walk's
    double seconds;
    glm::vec3 expected;
  };
  // The distance is 1.6 x animator speed x state speed x seconds, so the last case gives 1.6 x 1 x
  // 2 x 0.5 = 1.6 m. A yaw of 90 degrees turns forward from +z to +x.
  const Case cases[] = {
      {"1.6 m/s for 1 s", 0, 1, 1, 1.0, {0, 0, 1.6f}},
      {"facing +x", 90, 1, 1, 1.0, {1.6f, 0, 0}},
      {"animator at half speed", 0, 0.5f, 1, 1.0, {0, 0, 0.8f}},
      {"state at double speed", 0, 1, 2, 0.5, {0, 0, 1.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a controller of its own because the state's speed is part of the asset. The
    // animators of earlier cases walk on in the same world, on objects of their own.
    const std::string name = "Mover" + std::to_string(&c - cases);
    Json doc = WalkingController();
    doc["states"][1]["speed"] = c.stateSpeed;
    Animator* a = Make(name, Controller(doc, name), c.yaw);
    a->applyRootMotion = true;
    a->speed = c.speed;
    tw.Seconds(c.seconds);
    const glm::vec3 p = a->transform()->position();
    EXPECT_NEAR(glm::distance(p, c.expected), 0, 1e-3)
        << p.x << ", " << p.y << ", " << p.z << " after " << c.seconds << " s";
  }
}

TEST_F(AnimatorTest, RootTurnRotatesAboutUpAndWithoutApplyRootMotionNothingMoves) {
  Json doc = WalkingController();
  doc["states"][1]["rootTurn"] = 90;
  Animator* turner = Make("Turner", Controller(doc, "Turn"));
  turner->applyRootMotion = true;
  // Shares the turner's controller and keeps applyRootMotion at its default of false, so that flag
  // is the only difference between the two.
  Animator* still = Make("Still", turner->controller);
  tw.Seconds(1.0);
  EXPECT_NEAR(turner->transform()->eulerAngles().y, 90, 0.05) << "a positive turn is to the right";
  // A quarter circle at 1.6 m/s ends 2 x 1.6 / pi = 1.02 m to the right (a little less when each
  // frame moves along the heading it started with).
  EXPECT_NEAR(turner->transform()->position().x, 2 * 1.6 / glm::pi<float>(), 0.03);
  EXPECT_EQ(still->transform()->position(), glm::vec3(0.0f));
  // The movement is computed whether or not it is applied: 1.6 m/s over one frame of 1/60 s is
  // about 0.027 m.
  EXPECT_NEAR(glm::length(still->deltaPosition()), 1.6 * kDt, 1e-5) << "still worked out";
}

TEST_F(AnimatorTest, ACrossFadeBlendsTheRootMotionOfBothStates) {
  Animator* a = Spawn(BaseController(), {{"applyRootMotion", true}});
  a->SetFloat("Walk", 1);      // keeps it in Walk after the fade
  a->CrossFade("Walk", 0.5f);  // asked for: taken before Idle's own transition to Walk
  tw.Frames(1);                // the fade starts
  tw.Seconds(0.5);
  const float during = a->transform()->position().z;
  EXPECT_TRUE(a->IsInState("Walk"));
  // Full speed for the whole 0.5 s would cover 0.8 m and an even blend from rest about half of
  // that. The bounds of 0.2 m and 0.6 m rule out both a fade without movement and one at full
  // speed without tying the test to an exact curve.
  EXPECT_GT(during, 0.25f * 0.8f) << "from standing still to 1.6 m/s over 0.5 s";
  EXPECT_LT(during, 0.75f * 0.8f);
  // The fade is over, so one more frame must move by Walk's full 1.6 m/s, with nothing of Idle
  // left in it.
  tw.Frames(1);
  EXPECT_NEAR(a->transform()->position().z - during, 1.6 * kDt, 1e-5) << "full speed after";
}

TEST_F(AnimatorTest, AComponentWithOnAnimatorMoveTakesTheRootMotionInstead) {
  Animator* a = Spawn(WalkingController(), {{"applyRootMotion", true}},
                      R"([ { "type": "TestAnimMoveTaker" } ])"_json);
  auto* taker = tw.Get<MoveTaker>("Hero");
  tw.Seconds(1.0);
  // One call per frame: 1 s at 60 frames a second.
  EXPECT_EQ(taker->calls, 60);
  EXPECT_NEAR(taker->taken.z, 1.6f, 1e-3);
  EXPECT_EQ(a->transform()->position(), glm::vec3(0.0f)) << "the animator left it to the taker";

  taker->SetEnabled(false);
  tw.Seconds(0.5);
  EXPECT_EQ(taker->calls, 60) << "a disabled component takes nothing";
  // 1.6 m/s for 0.5 s. The second before it left no trace in the transform, as what a taker has
  // taken is not applied later.
  EXPECT_NEAR(a->transform()->position().z, 0.8f, 1e-3) << "so the animator applies it again";

  // Takers that come and go while it plays: one added takes the motion from its first frame,
  // and once it is destroyed the animator moves the object again.
  auto* late = tw.Find("Hero")->AddComponent<MoveTaker>();
  tw.Seconds(0.5);
  EXPECT_EQ(late->calls, 30);
  EXPECT_NEAR(a->transform()->position().z, 0.8f, 1e-3) << "left to the new taker";
  tw->Destroy(late);
  tw.Frames(1);  // it goes at the end of the frame
  // The frame that removed the taker still gave it the movement, so the position starts from 0.8
  // and this half second adds another 0.8.
  tw.Seconds(0.5);
  EXPECT_NEAR(a->transform()->position().z, 0.8f + 0.8f, 1e-3);
  taker->SetEnabled(true);
  tw.Seconds(0.5);
  // 60 calls from the first second plus 30 now; the frames in which it was disabled are not
  // counted.
  EXPECT_EQ(taker->calls, 90) << "the first taker, enabled again";
}

TEST_F(AnimatorTest, EventsCallTheStringOperationOncePerLoopPassEvenWhenAFrameJumpsOverThem) {
  Spawn(
      WalkingController(), {},
      R"([ { "type": "TestAnimEventSink" }, { "type": "TestAnimEventSink", "enabled": false } ])"_json);
  const auto sinks = tw.Find("Hero")->GetComponents<EventSink>();
  ASSERT_EQ(sinks.size(), 2u);
  // The clip passes its events at 0.25, 0.75, 1.25 and 1.75 s; the next one, at 2.25 s, is still
  // ahead.
  tw.Seconds(2.1);
  const std::vector<std::string> twoPasses = {"StepLeft", "StepRight", "StepLeft", "StepRight"};
  EXPECT_EQ(sinks[0]->got, twoPasses);
  EXPECT_EQ(sinks[1]->got, twoPasses) << "events reach disabled components too";

  sinks[0]->got.clear();
  tw->Step(2.0);  // clip time 2.1 -> 4.1 in one frame
  // The single step passes 2.25, 2.75, 3.25 and 3.75 s. Looking only at where the clip time ends
  // up would miss them.
  EXPECT_EQ(sinks[0]->got, twoPasses) << "each pass the frame spans, in time order";
  EXPECT_TRUE(log.Entries().empty()) << log.Dump();
}

TEST_F(AnimatorTest, AFrameFarBeyondTheClipFiresABoundedNumberOfPasses) {
  // Clip time past 2^53 seconds, where one more pass no longer changes a double: the frame must
  // still end, firing a bounded number of passes.
  Spawn(WalkingController(), {}, R"([ { "type": "TestAnimEventSink" } ])"_json);
  auto* sink = tw.Get<EventSink>("Hero");
  // One frame at this speed moves the clip time by more than 10^28 seconds, far more passes than
  // could be walked through one by one.
  tw.Find("Hero")->GetComponent<zv::Animator>()->speed = 1e30f;
  tw.Frames(2);
  // Two events per pass, two frames and at most 1001 passes in a frame: no more than 4004 calls.
  EXPECT_LE(sink->got.size(), 2u * 2 * 1001);
}

TEST_F(AnimatorTest, EventsAtTheStartAndEndOfAClipThatStopsFireOnce) {
  // No "default" and no "loop": the only state starts, and its clip stops at the end. Event times
  // are in seconds, so 0.5 is the very end of this clip.
  const Json doc = R"({ "type": "AnimatorController", "states": [
      { "name": "Once", "length": 0.5, "events": [
          { "time": 0, "call": "ActionEvents", "arg": "Begin" },
          { "time": 0.5, "call": "ActionEvents", "arg": "End" } ] } ] })"_json;
  Spawn(doc, {}, R"([ { "type": "TestAnimEventSink" } ])"_json);
  auto* sink = tw.Get<EventSink>("Hero");
  tw.Frames(1);
  EXPECT_EQ(sink->got, std::vector<std::string>{"Begin"});
  // Four times the clip's length. The time rests at the end, where the End event lies, and must
  // not fire it again.
  tw.Seconds(2.0);
  EXPECT_EQ(sink->got, (std::vector<std::string>{"Begin", "End"}));
}

TEST_F(AnimatorTest, AnEventNoComponentReceivesWarnsOnce) {
  Spawn(WalkingController());
  // Four step events fall into this time, so a warning per event would be counted four times.
  tw.Seconds(2.1);
  EXPECT_EQ(log.Count(zv::LogLevel::Warning,
                      "Animator on 'Hero': no component has an operation 'ActionEvents' taking "
                      "a string for an animation event"),
            1)
      << log.Dump();
  EXPECT_EQ(log.Entries().size(), 1u) << log.Dump();
}

TEST_F(AnimatorTest, SwappingTheControllerStartsTheNewOneAndRemovingItStopsEverything) {
  Animator* a = Spawn(WalkingController(), {{"applyRootMotion", true}},
                      R"([ { "type": "TestAnimEventSink" } ])"_json);
  // Keeps a reference to the first controller, which is put back at the end of the test.
  const auto walking = a->controller;
  tw.Frames(10);
  auto other = Controller(R"({ "type": "AnimatorController",
      "parameters": [ { "name": "Tired", "kind": "float", "default": 0.25 } ],
      "states": [ { "name": "Sleep", "length": 2, "loop": true } ] })"_json,
                          "Other");
  a->SetController(other);
  // No frame has run since the swap: the new default state and parameter values are there at once.
  EXPECT_TRUE(a->IsInState("Sleep"));
  EXPECT_EQ(a->GetFloat("Tired"), 0.25f);
  EXPECT_EQ(a->GetFloat("Walk"), 0.0f);
  EXPECT_TRUE(
      log.Has(zv::LogLevel::Warning,
              "Animator on 'Hero': no parameter named 'Walk' in animators/Other.controller.json"))
      << log.Dump();
  tw.Frames(30);
  // Sleep is 2 s long, so 30 frames give 0.5 / 2 = 0.25.
  EXPECT_NEAR(a->normalizedTime(), 30 * kDt / 2, 1e-4);

  const glm::vec3 at = a->transform()->position();
  auto* sink = tw.Get<EventSink>("Hero");
  const size_t events = sink->got.size();
  a->SetController(nullptr);
  // Drops the warning about 'Walk' from above, so the check for an empty log covers only what
  // happens without a controller.
  log.Clear();
  EXPECT_EQ(a->currentStateName(), "");
  EXPECT_FALSE(a->IsInState("Sleep"));
  EXPECT_EQ(a->GetFloat("Tired"), 0.0f);
  a->SetTrigger("Hit");
  a->CrossFade("Walk", 0.1f);
  tw.Seconds(1.0);
  EXPECT_EQ(a->transform()->position(), at);
  EXPECT_EQ(sink->got.size(), events);
  EXPECT_TRUE(log.Entries().empty()) << "without a controller there is nothing to warn about\n"
                                     << log.Dump();

  a->controller = walking;  // straight into the field, as a runner "set" or game code does
  // The assignment goes round SetController, so the animator has to notice the changed field by
  // itself, here before any frame has run.
  EXPECT_TRUE(a->IsInState("Walk"));
  tw.Frames(1);
  EXPECT_GT(a->transform()->position().z, at.z);
}

TEST_F(AnimatorTest, DisablingResetsToTheDefaultStateAndParameters) {
  Animator* a = Spawn(BaseController());
  a->SetFloat("Walk", 1);
  tw.Frames(5);
  ASSERT_TRUE(a->IsInState("Walk"));
  a->SetEnabled(false);
  // The value survives being enabled again while the earlier Walk does not, so the reset belongs
  // to disabling. Moving it to enabling would lose values that were prepared in between.
  a->SetInteger("pose", 2);  // set while disabled: kept
  a->SetEnabled(true);
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_EQ(a->GetFloat("Walk"), 0.0f);
  EXPECT_EQ(a->GetInteger("pose"), 2);
  tw.Frames(1);
  EXPECT_TRUE(a->IsInState("Sit"));
}

TEST_F(AnimatorTest, UnknownNamesAndWrongKindsWarnOncePerNameAndChangeNothing) {
  Animator* a = Spawn(BaseController());
  a->SetFloat("Nope", 1);
  EXPECT_EQ(a->GetFloat("Nope"), 0.0f);
  EXPECT_FALSE(a->GetBool("Nope"));
  // Walk is a float, so this call and the next are both of the wrong kind. Together they give one
  // warning, as the three uses of 'Nope' do; with OnGround below that makes three entries.
  a->SetBool("Walk", true);
  a->SetTrigger("Walk");
  EXPECT_EQ(a->GetInteger("OnGround"), 0);
  EXPECT_EQ(a->GetFloat("Walk"), 0.0f) << "the float is untouched and reads fine";
  EXPECT_EQ(log.Entries().size(), 3u) << log.Dump();
  EXPECT_TRUE(
      log.Has(zv::LogLevel::Warning,
              "Animator on 'Hero': no parameter named 'Nope' in animators/T.controller.json"));
  EXPECT_TRUE(log.Has(zv::LogLevel::Warning,
                      "Animator on 'Hero': parameter 'Walk' is a float, not a bool"));
  EXPECT_TRUE(log.Has(zv::LogLevel::Warning,
                      "Animator on 'Hero': parameter 'OnGround' is a bool, not an int"));
}

TEST_F(AnimatorTest, SceneDataMaySetParametersByName) {
  zv::ContentErrors errors;
  WriteController(BaseController());
  // The name after "params." is checked against the animator's controller while the scene is
  // built, so a misspelt one is a content error and not a warning during play.
  tw.Build(R"([ { "name": "Bad", "components": [ { "type": "Animator",
      "controller": { "asset": "animators/T.controller.json" }, "params.Nope": 1 } ] } ])"_json,
           errors);
  ASSERT_EQ(errors.size(), 1u) << zvtest::Describe(errors);
  EXPECT_EQ(errors[0].path, "/objects/0/components/0/params.Nope");
  EXPECT_EQ(errors[0].message, "\"Nope\" is not a parameter of the animator's controller");

  Animator* a = Spawn(BaseController(), {{"params.pose", 2}, {"params.OnGround", true}});
  // The value is in place before the first frame, which then takes Idle to Sit.
  EXPECT_EQ(a->GetInteger("pose"), 2);
  tw.Frames(1);
  EXPECT_TRUE(a->IsInState("Sit"));
}

class AnimatorProbeTest : public zvtest::AnimatorFixture {
 protected:
  AnimatorProbeTest()
      : settings_(zv::SettingsStore::InMemory()), ctx_(tw.world(), tw.scenes(), *settings_) {}

  // The probe line of an Animator field of "Hero".
  std::string Probe(const std::string& field) {
    // The target is first parsed against the project, as a script would be, and then used on the
    // live world. The false passed to Parse asks for a target to read; Set passes true for one to
    // write.
    app::RunnerReadContext checker(tw->project());
    auto t = app::ProbeTarget::Parse({{"ref", "Hero"}, {"component", "Animator"}, {"field", field}},
                                     "/print", false, checker);
    if (!t) return "did not parse: " + (checker.errors().empty() ? "" : checker.errors()[0]);
    ctx_.Begin(0);
    return t->Probe(ctx_).value_or("(nothing)");
  }

  // Writes an Animator field of "Hero"; the script problems it gave.
  std::vector<std::string> Set(const std::string& field, const Json& value) {
    app::RunnerReadContext checker(tw->project());
    auto t = app::ProbeTarget::Parse({{"ref", "Hero"}, {"component", "Animator"}, {"field", field}},
                                     "/set", true, checker);
    // Problems can arise in parsing or in writing. Both come back as a list, so an empty result
    // means the value was written.
    if (!t) return checker.errors();
    ctx_.Begin(0);
    t->Write(ctx_, value, "/set/value");
    return ctx_.failures();
  }

  std::unique_ptr<zv::SettingsStore> settings_;  // before ctx_, which holds on to it
  app::StepContext ctx_;
};

TEST_F(AnimatorProbeTest, TheRunnerPrintsAndSetsParametersAndPrintsTheState) {
  // No frame runs in this test, so the trigger set below is still waiting and the state still
  // reads Idle.
  Animator* a = Spawn(BaseController());
  a->SetFloat("Walk", 0.25f);
  a->SetInteger("pose", 3);
  a->SetTrigger("Hit");
  // Text is printed in quotes, an asset as its path, and a waiting trigger as true.
  const std::pair<const char*, const char*> cases[] = {
      {"params.Walk", "Hero.Animator.params.Walk = 0.25"},
      {"params.OnGround", "Hero.Animator.params.OnGround = true"},
      {"params.pose", "Hero.Animator.params.pose = 3"},
      {"params.Hit", "Hero.Animator.params.Hit = true"},
      {"state", "Hero.Animator.state = \"Idle\""},
      {"controller", "Hero.Animator.controller = \"animators/T.controller.json\""},
      {"applyRootMotion", "Hero.Animator.applyRootMotion = false"},
      {"speed", "Hero.Animator.speed = 1"},
  };
  for (const auto& [field, line] : cases) EXPECT_EQ(Probe(field), line);

  // A parameter that does not exist still parses as a field and prints 0, with the animator's own
  // warning in the log. The bare "params" below is refused in parsing.
  EXPECT_EQ(Probe("params.Nope"), "Hero.Animator.params.Nope = 0");
  EXPECT_EQ(
      log.Count(zv::LogLevel::Warning,
                "Animator on 'Hero': no parameter named 'Nope' in animators/T.controller.json"),
      1);
  EXPECT_EQ(Probe("params"), "did not parse: /print/field: \"params\" is not a field of Animator");

  EXPECT_TRUE(Set("params.Walk", 0.75).empty());
  EXPECT_EQ(a->GetFloat("Walk"), 0.75f);
  // Writing false clears the waiting trigger, as ResetTrigger would.
  EXPECT_TRUE(Set("params.Hit", false).empty());
  EXPECT_EQ(a->ParameterText("Hit"), "false");
  const auto readOnly = Set("state", "Walk");
  ASSERT_EQ(readOnly.size(), 1u);
  EXPECT_NE(readOnly[0].find("\"state\" of Animator is read only"), std::string::npos)
      << readOnly[0];
}

}  // namespace
