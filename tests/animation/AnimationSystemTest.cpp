// The animation system: joins the world with the first animator (also from inside a scene load),
// runs only active-and-enabled animators, on the scaled delta times their speed, so a time scale
// of 0 freezes them.

#include "platform/animation/AnimationSystem.h"

#include <gtest/gtest.h>

#include "animation/AnimatorFixture.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/SceneManager.h"

namespace test_animation_system {

// Counts the animation events it receives.
class StepCounter : public zv::Behaviour {
 public:
  int steps = 0;
  // The text is ignored, but the parameter must stay: animation events call an operation that
  // takes a string.
  void ActionEvents(const std::string&) { ++steps; }
};

}  // namespace test_animation_system

// Registering gives the class the type name that scene data uses and makes ActionEvents callable
// by name.
ZV_REGISTER_COMPONENT(test_animation_system::StepCounter, "TestAnimStepCounter",
                      operation("ActionEvents", &test_animation_system::StepCounter::ActionEvents));

namespace {

using test_animation_system::StepCounter;
using zv::AnimationSystem;
using zv::Animator;

class AnimationSystemTest : public zvtest::AnimatorFixture {
 protected:
  // The time scale is static and so outlives the test's world. Resetting it here also covers a
  // test that leaves early through a failed ASSERT.
  ~AnimationSystemTest() override { zv::Time::SetTimeScale(1); }
};

TEST_F(AnimationSystemTest, AnimatorTimeIsTheScaledDeltaTimesTheAnimatorsSpeed) {
  struct Case {
    float timeScale;
    float speed;
    double expected;  // normalised time of a 1 s looping clip after 0.5 s of real time
  };
  // Expected time is 0.5 s x time scale x speed over a 1 s clip: 0.5 x 0.5 x 1 = 0.25. At speed 2
  // it reads 1.0, so a finished loop pass is counted and not wrapped to 0. A negative speed holds
  // the clip at 0 and does not play it backwards.
  const Case cases[] = {{1, 1, 0.5}, {0.5f, 1, 0.25}, {1, 2, 1.0},
                        {0, 1, 0},   {1, 0, 0},       {1, -1, 0}};
  auto controller = Controller(WalkingController(), "T");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << ", speed " << c.speed);
    Animator* a = Make("Clip", controller);
    a->speed = c.speed;
    zv::Time::SetTimeScale(c.timeScale);
    tw.Seconds(0.5);
    EXPECT_NEAR(a->normalizedTime(), c.expected, 1e-4);
    tw->Destroy(a->gameObject());
  }
}

TEST_F(AnimationSystemTest, ATimeScaleOfZeroFreezesTransitionsEventsAndRootMotion) {
  Animator* a = Spawn(WalkingController(), {{"applyRootMotion", true}},
                      R"([ { "type": "TestAnimStepCounter" } ])"_json);
  // One normal frame gives a position and a clip time that differ from their start values. At 1/60
  // s it is far from the first event at 0.25 s, so the step count is still 0.
  tw.Frames(1);
  const glm::vec3 at = a->transform()->position();
  const float time = a->normalizedTime();
  zv::Time::SetTimeScale(0);
  a->SetFloat("Walk", 0);  // would go back to Idle
  // At normal scale 2 s would fire four step events and move the object 3.2 m.
  tw.Seconds(2.0);
  EXPECT_TRUE(a->IsInState("Walk"));
  EXPECT_EQ(a->normalizedTime(), time);
  EXPECT_EQ(a->transform()->position(), at);
  // The last frame's movement is cleared as well, so code that reads it while frozen does not keep
  // moving something.
  EXPECT_EQ(a->deltaPosition(), glm::vec3(0.0f));
  EXPECT_EQ(tw.Get<StepCounter>("Hero")->steps, 0);

  zv::Time::SetTimeScale(1);
  tw.Frames(1);
  EXPECT_TRUE(a->IsInState("Idle")) << "it goes on where it stopped";
}

TEST_F(AnimationSystemTest, AnimatorsEnabledDuringASceneLoadJoinTheWorldsSystem) {
  auto* before = tw->GetSystem<AnimationSystem>();
  ASSERT_NE(before, nullptr) << "every world is built with its animation system";
  EXPECT_EQ(before->size(), 0u);
  WriteController(WalkingController());
  tw.content().Scene("Walkers", R"([ { "name": "Hero", "components": [ { "type": "Animator",
      "applyRootMotion": true, "controller": { "asset": "animators/T.controller.json" } } ] },
      { "name": "Other", "components": [ { "type": "Animator",
      "controller": { "asset": "animators/T.controller.json" } } ] } ])"_json);
  tw.scenes().LoadScene("Walkers");  // at the end of the frame, inside the scene system's turn
  tw.Frames(1);
  auto* system = tw->GetSystem<AnimationSystem>();
  EXPECT_EQ(system, before);
  EXPECT_EQ(system->size(), 2u);
  // The frame before this one loaded the scene at its end, so the walk lasts exactly 1 s: 1.6 m/s
  // gives z = 1.6.
  tw.Seconds(1.0);
  EXPECT_NEAR(tw.Find("Hero")->transform()->position().z, 1.6f, 1e-3);
}

TEST_F(AnimationSystemTest, OnlyActiveAndEnabledAnimatorsRun) {
  auto controller = Controller(WalkingController(), "T");
  Animator* running = Make("Running", controller);
  Animator* disabled = Make("Disabled", controller);
  Animator* hidden = Make("Hidden", controller);
  Animator* gone = Make("Gone", controller);
  auto& system = AnimationSystem::Of(tw.world());
  EXPECT_EQ(system.size(), 4u);
  // Three ways to leave the system: disabling the component, deactivating its object and
  // destroying the object. The size falls from 4 to 1.
  disabled->SetEnabled(false);
  hidden->gameObject()->SetActive(false);
  tw->Destroy(gone->gameObject());
  tw.Seconds(0.5);
  EXPECT_EQ(system.size(), 1u);
  EXPECT_NEAR(running->normalizedTime(), 0.5, 1e-4);
  EXPECT_EQ(disabled->normalizedTime(), 0);
  EXPECT_EQ(hidden->normalizedTime(), 0);

  hidden->gameObject()->SetActive(true);
  tw.Seconds(0.25);
  // The animator starts from 0 when its object becomes active; the 0.5 s it spent hidden is not
  // made up.
  EXPECT_NEAR(hidden->normalizedTime(), 0.25, 1e-4);
  EXPECT_EQ(system.size(), 2u);
}

}  // namespace
