// Plays the classroom's first activity through the real executable: the opening cut-scene is
// skipped, the objectives arrive behind their indicator, the teacher walks to the desk, the action button opens the class monitor's
// conversation on its own camera, three continue presses end it, the blackboard shot follows and
// its end starts the closing cut-scene, which is skipped too, and its end completes the activity;
// the marks turn green step by step.

#include <gtest/gtest.h>

#include "support/RunProcess.h"

namespace {

const std::string kScripts = std::string(ZV_SOURCE_DIR) + "/tests/e2e/scripts";

TEST(ClassroomGreetTest, TheFirstActivityPlaysThroughToItsCompletion) {
  const auto r =
      zvtest::RunProcess::Zelvora({"run", "--scene", "Classroom", "--seconds", "20", "--script",
                                   kScripts + "/classroom_greet.script.json"})
          .TimeLimit(90)
          .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  const std::string brain = "CameraRig/MainCamera.CameraBrain.";
  const std::string marks = "HUD/Objectives/List/";
  const std::string white = "(1, 1, 1, 1)";
  const std::string green = "(0, 1, 0, 1)";
  // The orbit camera shows gameplay; the objectives arrive behind their indicator, without control.
  EXPECT_EQ(r.Probe("0.500", brain + "activeCamera"), "CameraRig/Orbit") << r.out;
  // The opening cut-scene offers its skip button, and is skipped.
  EXPECT_EQ(r.Probe("1.200", "HUD/SkipCutscene.activeSelf"), "true");
  EXPECT_EQ(r.Probe("2.000", "HUD/ObjectiveUpdated.activeSelf"), "true");
  EXPECT_EQ(r.Probe("2.000", "Player.ControllerInputManager.CanControl"), "false");
  EXPECT_EQ(r.Probe("5.000", "HUD/ObjectiveUpdated.activeSelf"), "false");
  EXPECT_EQ(r.Probe("5.000", marks + "Go to your desk/Mark.Image.color"), white);
  EXPECT_EQ(r.Probe("5.000", "CameraRig/Orbit.OrbitCamera.xAxis.value"), "0");
  // At the desk: the first mark, and the action button on offer until pressed.
  EXPECT_EQ(r.Probe("7.000", marks + "Go to your desk/Mark.Image.color"), green) << r.out;
  EXPECT_EQ(r.Probe("7.000", "HUD/Controls/ActionButton.activeSelf"), "true");
  EXPECT_EQ(r.Probe("7.100", "HUD/Controls/ActionButton.activeSelf"), "false");
  // The conversation on its camera, typed a character a frame, three presses to its end.
  EXPECT_EQ(r.Probe("7.100", "HUD/DialogueBox/Name.Text.text"), "\"Maya, the class monitor\"");
  EXPECT_EQ(r.Probe("7.100", "HUD/DialogueBox/Sentence.Text.text"), "\"Good mo\"");
  EXPECT_EQ(r.Probe("7.100", brain + "activeCamera"), "Activities/GreetTheClass/TalkCam");
  EXPECT_EQ(r.Probe("7.100", brain + "isBlending"), "true");
  EXPECT_EQ(r.Probe("8.000", "HUD/DialogueBox/Sentence.Text.text"), "\"Good morning, Miss!\"");
  EXPECT_EQ(r.Probe("10.500", "HUD/DialogueBox/Sentence.Text.text"),
            "\"What are we learning today?\"");
  EXPECT_EQ(r.Probe("10.600", "DialogueManager.DialogueManager.isDialoging"), "false");
  EXPECT_EQ(r.Probe("10.600", marks + "Talk to the class monitor/Mark.Image.color"), green);
  // The blackboard shot, then back to the orbit camera with control and the last mark.
  EXPECT_EQ(r.Probe("10.600", brain + "activeCamera"), "Activities/GreetTheClass/BoardCam");
  EXPECT_EQ(r.Probe("13.000", marks + "Show the lesson on the blackboard/Mark.Image.color"), white);
  EXPECT_EQ(r.Probe("14.000", marks + "Show the lesson on the blackboard/Mark.Image.color"), green);
  EXPECT_EQ(r.Probe("14.000", brain + "activeCamera"), "CameraRig/Orbit");
  EXPECT_EQ(r.Probe("14.000", "Player.ControllerInputManager.CanControl"), "true");
  EXPECT_NE(r.out.find(" info GreetTheClass_Activity_Completed"), std::string::npos);
  // The closing cut-scene is the level's final one; skipped, the panel comes without the ad wait.
  EXPECT_EQ(r.Probe("14.600", "Timelines.TimelineManager.lasttimeline"), "true");
  EXPECT_EQ(r.Probe("16.000", "HUD/CompletePanel.activeSelf"), "true");
  EXPECT_EQ(r.Probe("16.000", "HUD/CompletePanel/Inner.activeSelf"), "true");
  EXPECT_EQ(r.Probe("16.000", "Timelines.TimelineManager.isSkip"), "true");
  EXPECT_EQ(r.Probe("16.000", "setting coin"), "500");
  // Every click of the script was taken: the buttons were there when the player needed them.
  EXPECT_EQ(r.out.find("not taken"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("There is No Focus For Dialogue"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

}  // namespace
