// CameraFocus: the default shot frame by frame, the control lock-out variants, a manual end, and
// the player as the shot camera's targets.

#include "level/CameraFocus.h"

#include <gtest/gtest.h>

#include "level/CameraRigFixture.h"
#include "level/ControllerInputManager.h"
#include "level/UIManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "support/Journal.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using zvtest::Journal;

class CameraFocusTest : public ::testing::Test {
 protected:
  // Loads the rig with a shot "Shot" on the camera "ShotCam" and runs the initialise pass.
  CameraFocus& Start(nlohmann::json shot = nlohmann::json::object()) {
    shot["type"] = "CameraFocus";
    shot["VirtualCameraFocus"] = {{"ref", "ShotCam"}};
    shot["On_VirtualCameraFocus_Start"] = test::Ping("StartLog");
    shot["On_VirtualCameraFocus_End"] = test::Ping("EndLog");
    test::WriteBeep(tw);
    tw.Load(test::RigLevel(
        {{{"name", "ShotCam"}, {"components", {{{"type", "VirtualCamera"}, {"priority", 3}}}}},
         {{"name", "Shot"}, {"components", {shot}}}}));
    tw.Frames(2);
    Journal::Clear();
    return *tw.Get<CameraFocus>("Shot");
  }
  bool Live() { return tw.Find("ShotCam")->activeSelf(); }
  bool Control() { return tw.Get<ControllerInputManager>("Player")->CanControl; }
  bool FocusMode() { return UIManager::Instance()->isFocus; }
  size_t Pings(const char* who) { return Journal::Matching(std::string(who) + ".Ping").size(); }
  zv::CameraBrain& Brain() { return *tw.Get<zv::CameraBrain>("CameraRig/Main"); }

  zvtest::TestWorld tw;
};

TEST_F(CameraFocusTest, TheDefaultShotFrameByFrame) {
  CameraFocus& shot = Start();
  EXPECT_FALSE(Live());  // off until its shot starts
  shot.Focus();
  EXPECT_TRUE(tw.Find("HUD/Controls/Skip")->activeSelf());
  EXPECT_FALSE(Live());
  tw.Frames(1);  // live one frame after Focus
  EXPECT_TRUE(Live());
  EXPECT_EQ(tw.Get<zv::VirtualCamera>("ShotCam")->priority, 11);
  EXPECT_FALSE(Control());
  EXPECT_TRUE(FocusMode());
  EXPECT_EQ(Brain().activeCamera(), tw.Get<zv::VirtualCamera>("ShotCam"));
  EXPECT_EQ(Pings("StartLog"), 0u);
  tw.Frames(1);  // the start event one frame later
  EXPECT_EQ(Pings("StartLog"), 1u);
  Brain().defaultBlend.style = zv::CameraBlendStyle::Cut;
  tw.Seconds(5.0);  // the end blend is set 5 s after the start event
  EXPECT_EQ(Brain().defaultBlend.style, zv::CameraBlendStyle::EaseInOut);
  EXPECT_TRUE(Live());
  tw.Seconds(0.1);  // and the camera goes off 0.1 s later
  EXPECT_FALSE(Live());
  EXPECT_EQ(tw.Get<zv::VirtualCamera>("ShotCam")->priority, 0);
  EXPECT_EQ(Pings("EndLog"), 0u);
  EXPECT_FALSE(Control());
  tw.Frames(1);  // end event and control one frame after that
  EXPECT_EQ(Pings("EndLog"), 1u);
  EXPECT_TRUE(Control());
  EXPECT_FALSE(FocusMode());
  EXPECT_TRUE(tw.Find("Shot")->activeSelf());  // the automatic end leaves its object alone
}

struct Controls {
  bool OffControls, OnControls;
  bool controlDuring, focusDuring, controlAfter, focusAfter;
};

class CameraFocusControlsTest : public CameraFocusTest,
                                public ::testing::WithParamInterface<Controls> {};

TEST_P(CameraFocusControlsTest, TheFlagsDecideControlAndFocusModeDuringAndAfter) {
  const Controls c = GetParam();
  CameraFocus& shot =
      Start({{"OffControls", c.OffControls}, {"OnControls", c.OnControls}, {"FocusTimer", 1}});
  shot.Focus();
  tw.Frames(2);
  EXPECT_TRUE(Live());
  EXPECT_EQ(Control(), c.controlDuring);
  EXPECT_EQ(FocusMode(), c.focusDuring);
  tw.Seconds(1.3);
  EXPECT_EQ(Pings("EndLog"), 1u);
  EXPECT_EQ(Control(), c.controlAfter);
  EXPECT_EQ(FocusMode(), c.focusAfter);
}

INSTANTIATE_TEST_SUITE_P(Flags, CameraFocusControlsTest,
                         ::testing::Values(Controls{false, true, true, false, true, false},
                                           Controls{true, false, false, true, false, true},
                                           Controls{false, false, true, false, false, true}));

TEST_F(CameraFocusTest, AManualEndHoldsTheShotUntilFocusEndThenWaitsTheEndEventDelay) {
  CameraFocus& shot = Start({{"EndManually", true}, {"FocusTimer", 1}, {"EndEventDelay", 0.5}});
  shot.Focus();
  tw.Seconds(3.0);
  EXPECT_TRUE(Live());  // held past its timer
  EXPECT_EQ(Pings("EndLog"), 0u);
  EXPECT_FALSE(Control());
  tw.Find("HUD/Controls/Skip")->SetActive(false);
  shot.FocusEnd();
  EXPECT_FALSE(Live());  // off at once
  tw.Seconds(0.45);
  EXPECT_EQ(Pings("EndLog"), 0u);
  tw.Seconds(0.1);
  EXPECT_EQ(Pings("EndLog"), 1u);
  EXPECT_TRUE(Control());
  EXPECT_TRUE(tw.Find("HUD/Controls/Skip")->activeSelf());
  EXPECT_FALSE(tw.Find("Shot")->activeSelf());  // DisableAtEnd
}

TEST_F(CameraFocusTest, FocusEndDuringARunningShotEndsItTwice) {
  CameraFocus& shot = Start({{"FocusTimer", 1}, {"DisableAtEnd", false}});
  shot.Focus();
  tw.Frames(3);
  shot.FocusEnd();
  tw.Frames(2);
  EXPECT_EQ(Pings("EndLog"), 1u);
  tw.Seconds(1.3);  // the first routine goes on and ends the shot again
  EXPECT_EQ(Pings("EndLog"), 2u);
}

TEST_F(CameraFocusTest, FollowAndLookAtPlayerAimTheShotCameraAtThePlayer) {
  CameraFocus& shot = Start({{"FollowPlayer", true}, {"LookAtPlayer", true}});
  shot.Focus();
  tw.Frames(1);
  const auto* cam = tw.Get<zv::VirtualCamera>("ShotCam");
  EXPECT_EQ(cam->follow.Get(), tw.Find("Player")->transform());
  EXPECT_EQ(cam->lookAt.Get(), tw.Find("Player")->transform());
}

}  // namespace
}  // namespace game
