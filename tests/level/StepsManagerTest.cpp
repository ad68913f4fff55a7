/*
 * Checks footsteps: EnterStep on the manager takes a foot, and depending on the surface below
 * leaves a footprint and dust or a water splash, and plays a sound on that foot's source. Most
 * tests call EnterStep directly; the last one lets a trigger volume touch the floor instead. The
 * particle systems in the level are inactive templates, and the manager's references move to
 * working copies at a step. An accepted step starts an interval, shown by waitrack, in which
 * further steps are ignored, so tests let time pass between steps.
 */
#include "level/StepsManager.h"

#include <gtest/gtest.h>

#include "level/CharacterFixture.h"
#include "level/HudFixture.h"
#include "level/StepTrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"

namespace game {
namespace {

// Load must run before the pointers are used, and a test picks its own height, surface and sounds
// through it. SetUp only writes the assets that the level refers to.
class StepsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteCharacterContent(tw);
    test::WriteBeep(tw);
  }
  // The walker's feet stand `height` above a floor (or water when `water`).
  void Load(float height, bool water = false, bool withClips = true) {
    // The same list feeds both the ground and the water sounds, so withClips false leaves the
    // manager with nothing to play on either surface.
    nlohmann::json clips =
        withClips ? nlohmann::json::array({{{"asset", "beep.wav"}}}) : nlohmann::json::array();
    // The box is 1 high and centred at y -0.5, so its top lies at y 0 and height is the feet's
    // distance from it. The feet stand at x -0.1 and 0.1, which lets a print be matched to its
    // foot.
    tw.Load({{{"name", "Surface"},
              {"layer", water ? "Water" : "Ground"},
              {"position", {0, -0.5, 0}},
              {"components", {{{"type", "BoxCollider"}, {"size", {10, 1, 10}}}}}},
             {{"name", "Walker"},
              {"position", {0, height, 0}},
              {"components",
               {{{"type", "StepsManager"},
                 {"Tracks", {{"ref", "Walker/Fx/Tracks"}}},
                 {"Dust", {{"ref", "Walker/Fx/Dust"}}},
                 {"WaterSplash", {{"ref", "Walker/Fx/Splash"}}},
                 {"GroundLayer", {"Ground"}},
                 {"WaterMask", {"Water"}},
                 {"clips", clips},
                 {"WaterClips", clips}}}},
              {"children",
               {{{"name", "Left"},
                 {"position", {-0.1, 0, 0}},
                 {"components", {{{"type", "StepTrigger"}}}}},
                {{"name", "Right"},
                 {"position", {0.1, 0, 0}},
                 {"components", {{{"type", "StepTrigger"}}}}},
                {{"name", "Fx"},
                 {"children",
                  {{{"name", "Tracks"},
                    {"active", false},
                    {"components", {{{"type", "ParticleSystem"}}}}},
                   {{"name", "Dust"},
                    {"active", false},
                    {"components", {{{"type", "ParticleSystem"}}}}},
                   {{"name", "Splash"},
                    {"active", false},
                    {"components", {{{"type", "ParticleSystem"}}}}}}}}}}}});
    // A frame runs before the pointers are fetched, so the components have started by the time a
    // test uses them.
    tw.Frames(1);
    manager = tw.Get<StepsManager>("Walker");
    left = tw.Get<StepTrigger>("Walker/Left");
    right = tw.Get<StepTrigger>("Walker/Right");
  }
  // An empty reference counts as nothing emitted, so the sums and zero checks work whether or not
  // a particle system is there.
  int Emitted(zv::Ref<zv::ParticleSystem>& p) { return p ? p->emitted() : 0; }

  zvtest::TestWorld tw;
  StepsManager* manager = nullptr;
  StepTrigger* left = nullptr;
  StepTrigger* right = nullptr;
};

TEST_F(StepsManagerTest, FeetFindTheirManagerAndASourceAtTheStepVolume) {
  Load(0.01f);
  EXPECT_EQ(left->_StepsManager.Get(), manager);
  // The level gives the feet no AudioSource, so the one found here was provided by the step code.
  ASSERT_TRUE(left->StepAudio);
  EXPECT_FLOAT_EQ(left->StepAudio->volume(), 0.2f);
  EXPECT_FLOAT_EQ(left->StepAudio->spatialBlend(), 0.0f);
}

TEST_F(StepsManagerTest, AGroundStepLeavesAFootprintADustPuffAndASound) {
  Load(0.01f);
  manager->EnterStep(left, 0.2f);
  EXPECT_EQ(Emitted(manager->Tracks), 1);
  EXPECT_EQ(Emitted(manager->Dust), 30);
  EXPECT_EQ(Emitted(manager->WaterSplash), 0);
  EXPECT_NE(manager->Tracks->gameObject(), tw.Find("Walker/Fx/Tracks")) << "a working copy";
  // The print lies just above the floor top at y 0, and at x -0.1, below the left foot and not
  // below the walker's root at x 0.
  const auto& footprint = manager->Tracks->recentEmits().back().params;
  EXPECT_NEAR(footprint.position.y, 0.0085f, 1e-4f);
  EXPECT_NEAR(footprint.position.x, -0.1f, 1e-4f);
  EXPECT_TRUE(left->StepAudio->isPlaying());
}

TEST_F(StepsManagerTest, TheWorkingCopiesKeepTheTemplatesSettingsAndLocalPose) {
  Load(0.01f);
  // Scale and the templates are changed after loading but before the first step. The copies must
  // therefore be made at that step; copies made earlier would miss these values.
  manager->Scale = glm::vec3(2.0f);
  for (const char* name : {"Walker/Fx/Tracks", "Walker/Fx/Splash"}) {
    zv::GameObject* source = tw.Find(name);
    source->GetComponent<zv::ParticleSystem>()->rateOverTime = 4.0f;
    source->GetComponent<zv::ParticleSystem>()->playOnAwake = false;
    source->transform()->localPosition = glm::vec3(0, 0.3f, 0);
    source->transform()->localScale = glm::vec3(0.5f);
  }
  manager->EnterStep(left, 0.2f);

  zv::ParticleSystem* tracks = manager->Tracks.Get();
  ASSERT_NE(tracks, nullptr);
  EXPECT_EQ(tracks->transform()->parent(), manager->transform());
  EXPECT_TRUE(tracks->gameObject()->activeInHierarchy());
  EXPECT_EQ(tracks->rateOverTime, 4.0f);
  EXPECT_FALSE(tracks->playOnAwake);
  EXPECT_EQ(tracks->transform()->localPosition, glm::vec3(0, 0.3f, 0));
  EXPECT_EQ(tracks->transform()->localScale, glm::vec3(2.0f)) << "footprints take Scale";
  zv::ParticleSystem* splash = manager->WaterSplash.Get();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->rateOverTime, 4.0f);
  EXPECT_EQ(splash->transform()->localScale, glm::vec3(0.5f)) << "splashes keep their own scale";
  EXPECT_FALSE(tw.Find("Walker/Fx/Tracks")->activeSelf()) << "the template stays as it was";

  // A quarter of a second outlasts the interval, so the right foot's step is accepted and really
  // puts the reuse of the copy to the test.
  tw.Seconds(0.25);
  manager->EnterStep(right, 0.2f);
  EXPECT_EQ(manager->Tracks.Get(), tracks) << "later steps reuse the copy";
}

TEST_F(StepsManagerTest, StepsCloserThanTheIntervalMakeOneStep) {
  Load(0.01f);
  manager->EnterStep(left, 0.2f);
  // At 0.1 seconds the step is ignored, with no print and no sound. The later wait of 0.15 brings
  // the total to 0.25 seconds since the accepted step, and the next one counts.
  tw.Seconds(0.1);
  manager->EnterStep(right, 0.2f);
  EXPECT_EQ(Emitted(manager->Tracks), 1);
  EXPECT_FALSE(right->StepAudio->isPlaying());
  tw.Seconds(0.15);
  manager->EnterStep(right, 0.2f);
  EXPECT_EQ(Emitted(manager->Tracks), 2);
}

TEST_F(StepsManagerTest, AnIntervalEndsOnTimeEvenWhenTheCharacterIsSwitchedOffMeanwhile) {
  Load(0.01f);
  manager->EnterStep(left, 0.2f);
  tw.Seconds(0.1);
  tw.Find("Walker")->SetActive(false);
  // Switched off 0.1 seconds into the interval and back on 0.3 later, the walker returns after its
  // end. waitrack must have been cleared although she was inactive when the interval ran out; if
  // it stayed set, she would never step again.
  tw.Seconds(0.3);
  tw.Find("Walker")->SetActive(true);
  tw.Frames(1);
  EXPECT_FALSE(manager->waitrack);
  manager->EnterStep(right, 0.2f);
  EXPECT_EQ(Emitted(manager->Tracks), 2) << "she steps again once she is back";

  // Back within the interval: it still runs to its own end.
  tw.Seconds(0.1);
  // Switching off and on takes no time here, so only 0.1 seconds have passed and the step is
  // refused: the toggle does not cut the interval short. After 0.15 more it is over.
  tw.Find("Walker")->SetActive(false);
  tw.Find("Walker")->SetActive(true);
  manager->EnterStep(left, 0.2f);
  EXPECT_EQ(Emitted(manager->Tracks), 2);
  tw.Seconds(0.15);
  manager->EnterStep(left, 0.2f);
  EXPECT_EQ(Emitted(manager->Tracks), 3);
}

// A step that makes no effect and no sound still starts the interval.
class SkippedStepTest : public StepsManagerTest,
                        public ::testing::WithParamInterface<const char*> {};

// Each case blocks the step in another way: feet 1.5 above the floor, a foot already marked as
// inside a volume, or steps disabled on the manager.
TEST_P(SkippedStepTest, StillStartsTheInterval) {
  // The parameter is a C string; held as std::string it is compared by its text, where == on two
  // char pointers would compare addresses.
  const std::string what = GetParam();
  Load(what == "out of reach" ? 1.5f : 0.01f);
  if (what == "already inside a volume") left->hastrack = true;
  if (what == "steps switched off") manager->EnableSteps(false);
  manager->EnterStep(left, 0.2f);
  EXPECT_EQ(Emitted(manager->Tracks) + Emitted(manager->Dust), 0);
  EXPECT_FALSE(left->StepAudio->isPlaying());
  EXPECT_TRUE(manager->waitrack);
  tw.Seconds(0.25);
  EXPECT_FALSE(manager->waitrack);
}

// These texts must match the comparisons in the test body exactly. A misspelt one would block
// nothing, so an ordinary step would be made and the case would fail.
INSTANTIATE_TEST_SUITE_P(Steps, SkippedStepTest,
                         ::testing::Values("out of reach", "already inside a volume",
                                           "steps switched off"));

TEST_F(StepsManagerTest, WaterSplashesAndAnEmptySoundSetIsSilent) {
  // The surface is on the Water layer, so the splash replaces print and dust, and the empty clip
  // list must be passed over without a sound.
  Load(0.01f, /*water=*/true, /*withClips=*/false);
  manager->EnterStep(left, 0.2f);
  EXPECT_EQ(Emitted(manager->WaterSplash), 30);
  EXPECT_EQ(Emitted(manager->Tracks), 0);
  EXPECT_FALSE(left->StepAudio->isPlaying());
}

TEST_F(StepsManagerTest, AFootLandingInItsVolumeAsksForAStep) {
  Load(0.5f);
  // The left foot's volume, carried by a kinematic body, is lowered onto the floor.
  zv::GameObject* foot = tw.Find("Walker/Left");
  // A kinematic body is not pulled down by gravity, so the foot moves only when the walker is
  // moved.
  foot->AddComponent<zv::Rigidbody>()->isKinematic = true;
  auto* volume = foot->AddComponent<zv::SphereCollider>();
  volume->radius = 0.05f;
  volume->isTrigger = true;
  tw.Frames(2);
  ASSERT_FALSE(left->hastrack);
  // The foot starts at 0.5, well clear of the floor. At 0.05 its sphere of radius 0.05 just
  // reaches the floor top at y 0, and the frames that follow let physics report the contact.
  tw.Find("Walker")->transform()->SetPosition({0, 0.05f, 0});
  tw.Frames(3);
  EXPECT_TRUE(left->hastrack);
  EXPECT_EQ(Emitted(manager->Tracks), 1);
}

}  // namespace
}  // namespace game
