// Plays the classroom's first activity through the real executable: the opening cut-scene is
// skipped, the objectives arrive behind their indicator, the teacher walks to the desk, the action button opens the class monitor's
// conversation on its own camera, three continue presses end it, the blackboard shot follows and
// the front row hands in its papers, the teacher collects them and grades three at her desk, which
// completes the level; the marks turn green step by step.

#include <gtest/gtest.h>

#include "e2e/ScriptFolder.h"
#include "support/RunProcess.h"

namespace {

using zvtest::kScripts;

TEST(ClassroomGreetTest, TheFirstLevelPlaysThroughTheGreetingAndThreePapers) {
  const auto r =
      zvtest::RunProcess::Zelvora({"run", "--scene", "Classroom", "--seconds", "30", "--script",
                                   kScripts + "/level0_greet_and_grade.script.json"})
          .TimeLimit(90)
          .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  const std::string brain = "CameraRig/MainCamera.CameraBrain.";
  const std::string marks = "HUD/Objectives/List/";
  const std::string white = "(1, 1, 1, 1)";
  const std::string green = "(0, 1, 0, 1)";
  // The orbit camera shows gameplay; the objectives arrive behind their indicator, without control.
  EXPECT_EQ(r.Probe("0.500", brain + "activeCamera"), "CameraRig/Orbit") << r.out;
  EXPECT_EQ(r.Probe("0.500", "Room/Blackboard.Text.text"), "\"Welcome, class!\\nToday: kindness\"");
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
  // The front row holds up its papers and the briefing says what to do; it closes 4 s later.
  const std::string level = "Activities/GreetTheClass/";
  EXPECT_EQ(r.Probe("15.300", level + "Class/Briefing/Box/Text.Text.text"),
            "\"The homework is done. Collect the papers from the front row.\"");
  EXPECT_EQ(r.Probe("15.300", level + "Class/Briefing/Box.activeSelf"), "true");
  EXPECT_EQ(r.Probe("15.600", "Class/Student1.Animator.state"), "\"HandPaper\"");
  // At the front row the action button collects them: the teacher's left hand takes the papers
  // during the cut-scene, and its signal sends her back to the desk.
  EXPECT_EQ(r.Probe("17.000", "HUD/Controls/ActionButton.activeSelf"), "true");
  EXPECT_EQ(r.Probe("17.500", level + "Collect.activeSelf"), "true");
  EXPECT_NE(r.out.find(" service analytics-event Papers_Collected"), std::string::npos);
  EXPECT_EQ(r.Probe("20.500", "Player/HandPapers/Left.activeSelf"), "true");
  // At the desk: the grading panel with the first-time help; the papers move to her right hand.
  EXPECT_EQ(r.Probe("22.800", level + "Class/Grading.activeSelf"), "true");
  EXPECT_EQ(r.Probe("22.800", level + "Class/Grading/Tutorial.activeSelf"), "true");
  EXPECT_EQ(r.Probe("22.800", "Player/HandPapers/Left.activeSelf"), "false");
  EXPECT_EQ(r.Probe("22.800", "Player/HandPapers/Right.activeSelf"), "true");
  EXPECT_EQ(r.Probe("23.600", level + "Class/Grading/Right/Value.Text.text"), "\"1\"");
  EXPECT_EQ(r.Probe("25.200", level + "Class/Grading/Right/Value.Text.text"), "\"3\"");
  // Three right grades complete the level half a second after the last.
  EXPECT_NE(r.out.find("25.600 info GreetTheClass_Activity_Completed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("25.600 info OnePassTime"), std::string::npos);
  EXPECT_EQ(r.Probe("26.000", "HUD/CompletePanel.activeSelf"), "true");
  EXPECT_EQ(r.Probe("26.000", "Player/HandPapers/Right.activeSelf"), "false");
  EXPECT_EQ(r.Probe("26.000", "setting FirstGame"), "1");
  // Every click of the script was taken: the buttons were there when the player needed them.
  EXPECT_EQ(r.out.find("not taken"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("There is No Focus For Dialogue"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

}  // namespace
