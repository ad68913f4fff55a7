// The classroom's opening cut-scene through the real executable: it takes control and the HUD,
// shows its first camera and the skip button; one press skips it, and control, the HUD and the
// gameplay camera come back with the teacher standing where the cut-scene left her.

#include <gtest/gtest.h>

#include "e2e/ScriptFolder.h"
#include "support/RunProcess.h"

namespace {

using zvtest::kScripts;

TEST(ClassroomIntroTest, TheOpeningCutsceneIsSkippedAndControlComesBack) {
  const auto r = zvtest::RunProcess::Zelvora({"run", "--scene", "Classroom", "--script",
                                              kScripts + "/classroom_intro.script.json"})
                     .TimeLimit(90)
                     .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  const std::string manager = "Timelines.TimelineManager.";
  EXPECT_EQ(r.Probe("1.200", manager + "IsTimelinePlaying"), "true") << r.out;
  EXPECT_EQ(r.Probe("1.200", "Player.ControllerInputManager.CanControl"), "false");
  EXPECT_EQ(r.Probe("1.200", "HUD.UIManager.isFocus"), "true");
  EXPECT_EQ(r.Probe("1.200", "HUD/SkipCutscene.activeSelf"), "true");
  EXPECT_EQ(r.Probe("1.200", "HUD/Controls/SkipLevel.activeSelf"), "false");
  EXPECT_EQ(r.Probe("1.200", "CameraRig/MainCamera.CameraBrain.activeCamera"),
            "Activities/GreetTheClass/Intro/Cameras/Door");
  EXPECT_NE(r.Probe("3.000", "Player.position"), "(3.6, 0, 2.2)") << "still walking in";

  EXPECT_EQ(r.Probe("3.300", manager + "IsTimelinePlaying"), "false");
  EXPECT_EQ(r.Probe("3.300", manager + "isSkip"), "true");
  EXPECT_EQ(r.Probe("3.300", "Activities/GreetTheClass/Intro.activeSelf"), "false");
  EXPECT_EQ(r.Probe("3.300", "HUD/SkipCutscene.activeSelf"), "false");
  EXPECT_EQ(r.Probe("3.300", "HUD/Controls/SkipLevel.activeSelf"), "true");
  EXPECT_EQ(r.Probe("3.300", "Player.position"), "(3.6, 0, 2.2)") << "where the walk ends";
  EXPECT_EQ(r.Probe("3.300", "Player/Model.parent"), "Player");

  EXPECT_EQ(r.Probe("8.000", "Player.ControllerInputManager.CanControl"), "true");
  EXPECT_EQ(r.Probe("8.000", "HUD.UIManager.isFocus"), "false");
  EXPECT_EQ(r.Probe("8.000", "HUD/Controls.CanvasGroup.alpha"), "1");
  EXPECT_EQ(r.Probe("8.000", "CameraRig/MainCamera.CameraBrain.activeCamera"), "CameraRig/Orbit");
  EXPECT_EQ(r.Probe("8.000", "Player.position"), "(3.6, 0, 2.2)");
  EXPECT_EQ(r.err, "");
}

}  // namespace
