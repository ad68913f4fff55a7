/*
 * Checks a screen cover that fades through its CanvasGroup's alpha: FadeOut goes from opaque to
 * clear and FadeIn from clear to opaque, each after a wait and at a speed in alpha per second of
 * game time. The tests start fades directly, through a FadeCall or on load, then compare the alpha
 * at chosen moments with wait and speed. The end event pings a recorder, and counting those pings
 * shows which fades finished.
 */
#include "level/Fading.h"

#include <gtest/gtest.h>

#include "level/FadeCall.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "support/Journal.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using zvtest::Journal;

// Keep the order of the objects: one test reaches the Fading component through index 2. The cover
// starts inactive, so a fade has to switch it on.
nlohmann::json FadeLevel(bool fadeOutOnLoad, bool initFromGameManager = true) {
  return {
      {{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
      {{"name", "Log"}, {"components", {{{"type", "TestRecorder"}}}}},
      {{"name", "Fade"},
       {"components",
        {{{"type", "Fading"},
          {"Fader", {{"ref", "Fade/Cover"}}},
          {"FadeOutOnLoad", fadeOutOnLoad},
          {"InitFromGameManager", initFromGameManager},
          {"OnFadeEnd", {{{"ref", "Log"}, {"component", "TestRecorder"}, {"call", "Ping"}}}}}}},
       {"children",
        {{{"name", "Cover"}, {"active", false}, {"components", {{{"type", "CanvasGroup"}}}}}}}},
      {{"name", "Call"},
       {"components", {{{"type", "FadeCall"}, {"Mode", "FadeIn"}, {"Speed", 2}, {"wait", 0.5}}}}}};
}

class FadingTest : public ::testing::Test {
 protected:
  zv::CanvasGroup& Cover() { return *tw.Get<zv::CanvasGroup>("Fade/Cover"); }
  [[nodiscard]] size_t Ends() const { return Journal::Matching("Log.Ping").size(); }
  zvtest::TestWorld tw;
};

TEST_F(FadingTest, FadeOutHoldsTheCoverOpaqueThenClearsAtItsSpeed) {
  tw.Load(FadeLevel(false));
  tw.Frames(1);
  tw.Get<Fading>("Fade")->DoFading(FadingMode::FadeOut, 2, 0.5f);
  EXPECT_TRUE(tw.Find("Fade/Cover")->activeSelf());
  EXPECT_TRUE(Cover().blocksRaycasts);
  EXPECT_FLOAT_EQ(Cover().alpha(), 1.0f);
  // With a wait of 0.5 s and a speed of 2, the alpha holds at 1 here, is 1 - 2 * 0.25 = 0.5 at
  // 0.75 s and reaches 0 at 1 s, just before the last reading at 1.05 s.
  tw.Seconds(0.45);
  EXPECT_FLOAT_EQ(Cover().alpha(), 1.0f) << "still waiting";
  tw.Seconds(0.3);
  EXPECT_NEAR(Cover().alpha(), 0.5f, 0.05f);
  EXPECT_EQ(Ends(), 0u);
  tw.Seconds(0.3);
  EXPECT_FLOAT_EQ(Cover().alpha(), 0.0f);
  EXPECT_FALSE(Cover().blocksRaycasts);
  EXPECT_EQ(Ends(), 1u);
  EXPECT_TRUE(tw.Find("Fade/Cover")->activeSelf()) << "the cover stays active";
  tw.Seconds(1);
  EXPECT_EQ(Ends(), 1u) << "the end event fires once";
}

TEST_F(FadingTest, ANewFadeCancelsTheRunningOneAndJumpsToItsStart) {
  tw.Load(FadeLevel(false));
  tw.Frames(1);
  Fading& fading = *tw.Get<Fading>("Fade");
  fading.DoFading(FadingMode::FadeOut, 1, 0);
  tw.Seconds(0.5);
  ASSERT_NEAR(Cover().alpha(), 0.5f, 0.05f);
  // The new fade starts from 0, not from the 0.5 reached so far. After its 1 s wait it stands at
  // 0.55 after 1.55 s and is full by 2.15 s.
  fading.DoFading(FadingMode::FadeIn, 1, 1);
  EXPECT_FLOAT_EQ(Cover().alpha(), 0.0f);
  tw.Seconds(0.95);
  EXPECT_FLOAT_EQ(Cover().alpha(), 0.0f);
  tw.Seconds(0.6);
  EXPECT_NEAR(Cover().alpha(), 0.55f, 0.06f);
  tw.Seconds(0.6);
  EXPECT_FLOAT_EQ(Cover().alpha(), 1.0f);
  EXPECT_FALSE(Cover().blocksRaycasts) << "opaque, yet no longer blocking";
  EXPECT_EQ(Ends(), 1u) << "only the second fade ended";
}

TEST_F(FadingTest, AFadeStartedWhilePausedWaitsForTheGameToResume) {
  tw.Load(FadeLevel(false));
  tw.Frames(1);
  zv::Time::SetTimeScale(0);
  tw.Get<Fading>("Fade")->DoFading(FadingMode::FadeOut, 1, 0);
  // Three seconds would be plenty for this 1 s fade, so an unchanged alpha shows that it follows
  // the scaled time.
  tw.Seconds(3);
  EXPECT_FLOAT_EQ(Cover().alpha(), 1.0f);
  zv::Time::SetTimeScale(1);
  tw.Seconds(1.1);
  EXPECT_FLOAT_EQ(Cover().alpha(), 0.0f);
}

// One world at a time: this test makes its own, one after the other.
TEST(FadingOnLoadTest, FadeOutOnLoadRunsFromTheInitialisePassOrItsOwnFirstFrame) {
  for (bool fromGameManager : {true, false}) {
    // The world is made inside the loop, so the first is gone before the second is built.
    zvtest::TestWorld local;
    local.Load(FadeLevel(true, fromGameManager));
    local.Frames(1);
    auto* cover = local.Get<zv::CanvasGroup>("Fade/Cover");
    EXPECT_TRUE(local.Find("Fade/Cover")->activeSelf()) << fromGameManager;
    EXPECT_FLOAT_EQ(cover->alpha(), 1.0f) << fromGameManager;
    // Clearing takes 1 s, as the next test shows, which leaves about 1.1 s of this time for the
    // default wait.
    local.Seconds(2.1);
    EXPECT_FLOAT_EQ(cover->alpha(), 0.0f) << fromGameManager;
  }
}

TEST(FadingOnLoadTest, ALoadWaitOfZeroStartsClearingOnTheFirstFrame) {
  for (bool fromGameManager : {true, false}) {
    zvtest::TestWorld local;
    nlohmann::json level = FadeLevel(true, fromGameManager);
    level[2]["components"][0]["LoadWait"] = 0;
    local.Load(level);
    local.Seconds(0.5);
    EXPECT_NEAR(local.Get<zv::CanvasGroup>("Fade/Cover")->alpha(), 0.5f, 0.05f) << fromGameManager;
  }
}

TEST_F(FadingTest, FadeCallRunsItsSettingsOnTheScenesCover) {
  tw.Load(FadeLevel(false));
  tw.Frames(1);
  tw.Get<FadeCall>("Call")->Fade();  // FadeIn, speed 2, after 0.5 s
  EXPECT_FLOAT_EQ(Cover().alpha(), 0.0f);
  // A quarter of a second past the wait, at speed 2, gives 0.5; the fade is complete at 1 s.
  tw.Seconds(0.75);
  EXPECT_NEAR(Cover().alpha(), 0.5f, 0.06f);
  tw.Seconds(0.35);
  EXPECT_FLOAT_EQ(Cover().alpha(), 1.0f);
}

TEST_F(FadingTest, AFadingWithoutACoverIsAContentError) {
  zv::ContentErrors errors;
  // Build hands back the content errors for checking. The path names the first object, its first
  // component and the missing field.
  tw.Build({{{"name", "Fade"}, {"components", {{{"type", "Fading"}}}}}}, errors);
  ASSERT_EQ(errors.size(), 1u) << zvtest::Describe(errors);
  EXPECT_EQ(errors[0].path, "/objects/0/components/0/Fader");
}

}  // namespace
}  // namespace game
