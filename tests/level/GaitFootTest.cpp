/*
 * Checks the curve that lifts a foot during the walk cycle, first as plain numbers and then on a
 * walking hero. In the level, each foot is a small trigger sphere that the curve raises and
 * lowers, and its contact with the ground leaves a footprint. The tests count the footprints as
 * steps.
 */
#include "level/GaitFoot.h"

#include <cmath>

#include <gtest/gtest.h>

#include "level/CharacterFixture.h"
#include "level/HudFixture.h"
#include "level/StepsManager.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"

namespace game {
namespace {

TEST(GaitFootLiftTest, EachFootIsDownForHalfItsCycleAndSwingsUpInTheOther) {
  GaitFoot left;
  GaitFoot right;
  right.Phase = 0.5f;
  struct Case {
    float t, left, right;
  };
  // A phase of 0.5 puts the right foot half a cycle ahead: at 0.25 it stands where the left foot
  // is at 0.75, at the top of its swing. The times 1.25 and 2.75 show that whole cycles drop out.
  const float top = left.LiftHeight;
  for (const Case& c : {Case{0.0f, 0, 0}, Case{0.25f, 0, top}, Case{0.5f, 0, 0},
                        Case{0.75f, top, 0}, Case{1.25f, 0, top}, Case{2.75f, top, 0}}) {
    EXPECT_NEAR(left.LiftAt(c.t), c.left, 1e-5f) << "left at " << c.t;
    EXPECT_NEAR(right.LiftAt(c.t), c.right, 1e-5f) << "right at " << c.t;
  }
}

// The hero of the character tests, with footsteps: two feet that lift with her walk cycle (1 s
// long in the test controller) and a footprint emitter.
class GaitFootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteCharacterContent(tw);
    test::WriteBeep(tw);
    nlohmann::json level = test::CharacterLevel();
    // The hero is the third object of CharacterLevel, so this index depends on the order there.
    nlohmann::json& hero = level[2];
    hero["components"].push_back({{"type", "StepsManager"},
                                  {"Tracks", {{"ref", "Hero/Fx/Tracks"}}},
                                  {"GroundLayer", {"Ground"}},
                                  {"clips", {{{"asset", "beep.wav"}}}}});
    // The sphere's centre is at 0.06 and its radius is 0.07, so a lowered foot reaches 0.01 below
    // the floor's top at y = 0, and a lift of more than 0.01 takes it clear. Each swing can thus
    // give a new contact.
    auto foot = [](const char* name, float x, float phase) {
      return nlohmann::json{{"name", name},
                            {"layer", "Trigger"},
                            {"position", {x, 0.06, 0.02}},
                            {"components",
                             {{{"type", "SphereCollider"}, {"radius", 0.07}, {"isTrigger", true}},
                              {{"type", "StepTrigger"}},
                              {{"type", "GaitFoot"}, {"Phase", phase}}}}};
    };
    hero["children"] = {foot("LeftFoot", -0.1f, 0.0f),
                        foot("RightFoot", 0.1f, 0.5f),
                        {{"name", "Fx"},
                         {"children",
                          {{{"name", "Tracks"},
                            {"active", false},
                            {"components", {{{"type", "ParticleSystem"}}}}}}}}};
    tw.Load(level);
    tw.Frames(2);
  }
  // The input axis is static, so without this reset a test that stops early would leave the next
  // hero walking.
  void TearDown() override { zv::Input::SetAxis("Vertical", 0); }
  int Steps() {
    zv::ParticleSystem* tracks = tw.Get<StepsManager>("Hero")->Tracks.Get();
    return tracks ? tracks->emitted() : 0;
  }

  zvtest::TestWorld tw;
};

TEST_F(GaitFootTest, WalkingStepsTwiceACycleWithAlternateFeetAndStandingStillIsSilent) {
  tw.Seconds(1);
  const int atRest = Steps();
  EXPECT_LE(atRest, 1) << "standing, the feet stay down: at most the step she landed with";
  tw.Seconds(1);
  EXPECT_EQ(Steps(), atRest);

  zv::Input::SetAxis("Vertical", 1);
  // Two feet in a 1 s cycle make about six steps in 3 s; the limits allow one more or less for
  // where the walk starts and stops.
  tw.Seconds(3);
  const int walked = Steps() - atRest;
  EXPECT_GE(walked, 5) << "about one step every half second";
  EXPECT_LE(walked, 7);
  // The footprints alternate sides (she walks straight ahead along +z, feet 0.2 m apart).
  const auto& emits = tw.Get<StepsManager>("Hero")->Tracks->recentEmits();
  // The loop below needs four emits: with exactly four it runs from 1 to 3 and reads index 0 as
  // the first predecessor. With fewer than three, the unsigned subtraction would wrap.
  ASSERT_GE(emits.size(), 4u);
  for (size_t i = emits.size() - 3; i < emits.size(); ++i) {
    const float here = emits[i].params.position.x;
    const float before = emits[i - 1].params.position.x;
    EXPECT_LT(here * before, 0.0f) << "emit " << i << " at x " << here << " after " << before;
  }

  zv::Input::SetAxis("Vertical", 0);
  // This second lets the walk run out and the feet come down, so a last step is still counted
  // before the silent stretch is measured.
  tw.Seconds(1);
  const int stopped = Steps();
  tw.Seconds(2);
  EXPECT_EQ(Steps(), stopped) << "no steps once she stands again";
  EXPECT_NEAR(tw.Find("Hero/LeftFoot")->transform()->localPosition.y, 0.06f, 1e-5f);
  EXPECT_NEAR(tw.Find("Hero/RightFoot")->transform()->localPosition.y, 0.06f, 1e-5f);
}

}  // namespace
}  // namespace game
