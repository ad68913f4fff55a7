// Cut-scene control: starting a cut-scene with the teacher bound into it, the game in cut-scene
// mode while it runs, the skip button and its arithmetic, and the way back to play.

#include "level/TimelineManager.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "frontend/level_selection_script.h"
#include "level/Activity.h"
#include "level/ActivityManager.h"
#include "level/ControllerInputManager.h"
#include "level/CutsceneFixture.h"
#include "level/FirstLevel.h"
#include "level/TimelineController.h"
#include "level/TimelineHandler.h"
#include "level/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Transform.h"
#include "platform/ik/GrounderFBBIK.h"
#include "platform/ik/LookAtIK.h"
#include "platform/input/Input.h"
#include "platform/sequencer/CutscenePlayer.h"
#include "platform/ui/Button.h"

namespace game {
namespace {

// The tests run whole cut-scenes in a loaded level: Play starts one by name, frames pass, and the
// state of the manager, the HUD and the characters is read back.
class TimelineManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteCutsceneContent(tw);
    tw.Load(test::CutsceneLevel());
    tw.Frames(1);  // the initialise pass
    manager = tw.Get<TimelineManager>("Timelines");
  }
  // Starting goes through the TimelineController, so the manager takes part; the returned player
  // sits on the same object and is used to read time and state.
  zv::CutscenePlayer* Play(const std::string& name) {
    tw.Get<TimelineController>(name)->Play();
    return tw.Get<zv::CutscenePlayer>(name);
  }
  [[nodiscard]] bool Active(const std::string& path) const { return tw.Find(path)->activeSelf(); }
  // True proves all three parts at once, but false would only say that one of them is missing.
  // That is why the tests check them one by one after a cut-scene.
  [[nodiscard]] bool InCutsceneMode() const {
    return manager->IsTimelinePlaying() && tw.Get<UIManager>("HUD")->isFocus &&
           !tw.Get<ControllerInputManager>("Player")->CanControl;
  }
  void PressSkip() { tw.Get<zv::Button>("HUD/Skip")->Press(); }

  // Members are destroyed in reverse order, so firstLevel is set up before the world and outlives
  // it.
  test::FirstLevel firstLevel;
  zvtest::TestWorld tw;
  zv::LogCapture log;
  TimelineManager* manager = nullptr;
};

TEST_F(TimelineManagerTest, InitFindsTheTeacherAndHidesTheSkipButton) {
  EXPECT_EQ(manager->Player.Get(), tw.Get<TimelineHandler>("Player"));
  EXPECT_EQ(manager->LIK.Get(), tw.Get<zv::LookAtIK>("Player"));
  EXPECT_FALSE(Active("HUD/Skip"));
  EXPECT_FALSE(Active("HUD/SkipImage"));
}

TEST_F(TimelineManagerTest, ACutsceneTakesControlAndTheHudAndGivesThemBackAtItsEnd) {
  // Fetched before Play, since the model leaves the Player while the cut-scene runs and could not
  // be found by this path.
  auto* model = tw.Get<zv::Animator>("Player/Model");
  zv::CutscenePlayer* intro = Play("Intro");
  EXPECT_EQ(manager->cutscenePlayer(), intro);
  EXPECT_TRUE(InCutsceneMode());
  EXPECT_TRUE(Active("HUD/Skip"));
  EXPECT_TRUE(Active("HUD/SkipImage"));
  EXPECT_FALSE(Active("HUD/SkipLevel"));
  EXPECT_TRUE(Active("Intro/Cameras"));
  EXPECT_FALSE(tw.Get<zv::LookAtIK>("Player")->enabled());
  EXPECT_FALSE(tw.Get<zv::GrounderFBBIK>("Player")->enabled());
  EXPECT_EQ(tw.Get<zv::Animator>("Player")->controller, nullptr);
  EXPECT_EQ(tw.Get<zv::Animator>("Student")->controller, nullptr) << "other characters too";
  EXPECT_EQ(intro->GetGenericBinding("Player"), model);

  // Intro lasts 10 seconds, so 10.2 goes a few frames past its end and leaves time for the way
  // back to play.
  tw.Seconds(10.2);
  EXPECT_EQ(intro->state(), zv::PlayState::Stopped);
  EXPECT_FALSE(Active("Intro"));
  EXPECT_FALSE(manager->IsTimelinePlaying());
  EXPECT_FALSE(tw.Get<UIManager>("HUD")->isFocus);
  EXPECT_TRUE(tw.Get<ControllerInputManager>("Player")->CanControl);
  EXPECT_FALSE(Active("HUD/Skip"));
  EXPECT_TRUE(Active("HUD/SkipLevel"));
  EXPECT_FALSE(Active("Intro/Cameras"));
  EXPECT_TRUE(tw.Get<zv::LookAtIK>("Player")->enabled());
  EXPECT_NE(tw.Get<zv::Animator>("Player")->controller, nullptr);
  EXPECT_NE(tw.Get<zv::Animator>("Student")->controller, nullptr);
  EXPECT_FALSE(manager->isSkip);
}

TEST_F(TimelineManagerTest, SkippingAtTwoSecondsJumpsToATenthBeforeTheEnd) {
  zv::CutscenePlayer* intro = Play("Intro");
  tw.Seconds(2);
  PressSkip();
  // The comparison is exact, so the expected value has to be built the same way: 0.1f widened to
  // double is slightly more than 0.1, and 10.0 - 0.1 would not be equal.
  EXPECT_EQ(intro->time(), 10.0 - static_cast<double>(0.1f));
  EXPECT_TRUE(manager->isSkip);
  int frames = 0;
  // The limit of 60 frames makes a cut-scene that never stops a failed test instead of an endless
  // loop. A tenth of a second is 6 frames at 60 per second, and the tolerance allows 5 to 7.
  while (intro->state() == zv::PlayState::Playing && frames < 60) {
    tw.Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 0.1, 1 / 60.0 + 1e-9) << "the last tenth of a second plays out";
  EXPECT_FALSE(manager->IsTimelinePlaying());
  EXPECT_TRUE(tw.Get<ControllerInputManager>("Player")->CanControl);
  EXPECT_TRUE(manager->isSkip) << "stays set until the next cut-scene starts";
  EXPECT_FALSE(manager->lasttimeline);
  Play("Outro");
  EXPECT_FALSE(manager->isSkip);
}

TEST_F(TimelineManagerTest, TheCancelKeySkipsOnlyWhileTheSkipButtonIsOffered) {
  // Before any cut-scene the button is hidden, so the key press must be left unused for others to
  // read.
  zv::Input::PressButton("Cancel");
  tw.Frames(1);
  EXPECT_FALSE(zv::Input::ButtonDownUsed("Cancel")) << "nothing to skip: the press goes on";
  zv::CutscenePlayer* intro = Play("Intro");
  tw.Seconds(1);
  zv::Input::PressButton("Cancel");
  tw.Frames(1);
  EXPECT_TRUE(zv::Input::ButtonDownUsed("Cancel"));
  EXPECT_TRUE(manager->isSkip);
  // After about 1 second of play only the jump to 9.9 can bring the time above 9.8.
  EXPECT_GT(intro->time(), 9.8);
}

TEST_F(TimelineManagerTest, OnePressAfterSeveralCutscenesSkipsOnce) {
  Play("Intro");
  tw.Seconds(10.2);
  Play("Outro");
  tw.Seconds(3.2);
  Play("Intro");
  // Three cut-scenes have started by now. A single listener shows that each start does not add one
  // more, which would run the skip several times for one press.
  EXPECT_EQ(tw.Get<zv::Button>("HUD/Skip")->onClick.listenerCount(), 1u);
  tw.Seconds(1);
  PressSkip();
  EXPECT_EQ(tw.Get<zv::CutscenePlayer>("Intro")->time(), 10.0 - static_cast<double>(0.1f));
}

TEST_F(TimelineManagerTest, ASkippedFinalCutsceneBringsTheCompletePanelWithoutTheAdWait) {
  // The activity manager is initialised by hand because the test completes an activity later,
  // after the cut-scene is over.
  ActivityManager::Instance()->Init();
  Play("Outro");
  EXPECT_TRUE(manager->lasttimeline);
  tw.Seconds(0.5);
  PressSkip();
  // The 0.3 seconds outlast the tenth that remains after a skip. Both flags must survive the end
  // of the cut-scene, as the checks before ActivityComplete show.
  tw.Seconds(0.3);
  EXPECT_FALSE(manager->IsTimelinePlaying());
  EXPECT_TRUE(manager->isSkip);
  EXPECT_TRUE(manager->lasttimeline);
  tw.Get<Activity>("Activities/Lesson")->ActivityComplete();
  EXPECT_TRUE(Active("HUD/Complete"));
  EXPECT_TRUE(Active("HUD/Complete/Inner")) << "no two-second ad caption";
  EXPECT_FALSE(Active("HUD/Caption"));
}

TEST_F(TimelineManagerTest, TheTeacherStandsWhereTheCutsceneLeftHer) {
  // Both transforms are taken while the model is still under the Player; after Play its path no
  // longer holds.
  zv::Transform* root = tw.Find("Player")->transform();
  zv::Transform* model = tw.Find("Player/Model")->transform();
  Play("Intro");
  tw.Seconds(5);
  EXPECT_NEAR(model->position().z, -2.0f, 1e-4);
  EXPECT_EQ(model->parent(), nullptr) << "detached while it runs";
  EXPECT_NEAR(root->position().z, -2.0f, 1e-4) << "the root follows";
  // Skipping from the middle ends the cut-scene, and reattaching must neither move the model nor
  // send the root back to where it stood before.
  PressSkip();
  tw.Seconds(0.3);
  EXPECT_EQ(model->parent(), root);
  EXPECT_NEAR(root->position().z, -2.0f, 1e-4);
  EXPECT_NEAR(model->position().z, -2.0f, 1e-4);
}

}  // namespace
}  // namespace game
