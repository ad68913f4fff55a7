// Plays the shipped levels 1 to 4 through the real executable the way a player does (walking with
// the axes, the action button, continue presses, touches on the answering students, the grading
// buttons) to the mission-complete panel, and fails the cheating level by waiting.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/ScriptFolder.h"
#include "support/RunProcess.h"

namespace {

using zvtest::kScripts;

// Each test feeds one level's input script to the real executable, waits for the process to end,
// and then checks the text it printed. Levels with a quiz played to the end are matched as an
// ordered list of lines; the other tests ask for single probe values at a given stamp. Script,
// session length and expected stamps belong together: moving a step in a script moves the times
// expected here, and the session must outlast the last probe, as 60 seconds does for a last line
// at 47.200.
zvtest::RunProcess::Result PlayLevel(const std::string& script, const std::string& seconds) {
  return zvtest::RunProcess::Zelvora({"run", "--scene", "Classroom", "--seconds", seconds,
                                      "--script", kScripts + "/" + script})
      .TimeLimit(180)
      .Run();
}

// Every line of `expected` appears in the output, in this order.
void ExpectInOrder(const zvtest::RunProcess::Result& r, const std::vector<std::string>& expected) {
  const std::vector<std::string> lines = r.OutLines();
  // One cursor moves through the output and never goes back, so unrelated lines in between are
  // skipped, but an expected line that was printed too early counts as missing. Whole lines are
  // compared, stamp included, so the right value at another time does not match.
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    // A fatal failure leaves only this helper, and the calling test goes on with its next check.
    // Stopping here matters because the cursor is then at the end, and every later line would be
    // reported missing too.
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << want << "\n" << r.out;
  }
}

// The level has written its own lesson on the classroom's board as it started.
void ExpectBoard(const zvtest::RunProcess::Result& r, const std::string& written) {
  // Probes print strings in quotes, so the quotes are added here. Callers write a line break as a
  // backslash followed by n, the form that keeps the probe on one output line.
  EXPECT_EQ(r.Probe("0.500", "Room/Blackboard.Text.text"), "\"" + written + "\"") << r.out;
}

void ExpectEveryStepTaken(const zvtest::RunProcess::Result& r) {
  // A step that was not taken does not change the exit code checked by the tests, so the text has
  // to be searched for it. The spaces around the warning word match it as a separate word of a log
  // line.
  EXPECT_EQ(r.out.find("not taken"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(" warning "), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

// The questions of a level: each read, then answered by a touch on the arrowed student.
std::vector<std::string> Questions(const std::string& level,
                                   const std::vector<std::string>& answers) {
  const std::string q = "probe Activities/" + level + "/Questions";
  std::vector<std::string> lines;
  // Question k starts at 7.0 + 10.4 * k seconds. The first is checked at 9.000, 13.300 and 13.500;
  // the third starts at 27.8 and is counted at 34.300. Every script used with this helper has to
  // keep that pace.
  double t = 7.0;
  auto at = [](double s) {
    char b[16];
    // Stamps carry three decimals and a space, so 9.0 becomes "9.000 ". The buffer of 16 holds any
    // time of these short sessions with room to spare.
    std::snprintf(b, sizeof b, "%.3f ", s);
    return std::string(b);
  };
  for (size_t k = 0; k < answers.size(); ++k) {
    // The flag is still off while the question is being read and is on by 6.3 seconds, together
    // with the hint to touch. The count and the answer are looked for 0.2 seconds later, after the
    // touch.
    lines.push_back(at(t + 2.0) + q + ".Question_Answer_Activity.check = false");
    lines.push_back(at(t + 6.3) + q + ".Question_Answer_Activity.check = true");
    lines.push_back(at(t + 6.3) + q +
                    "/Hint.Text.text = \"Select student by touch which is pointing by Arrow\"");
    lines.push_back(at(t + 6.5) + q + "/Panel/Count/Value.Text.text = \"" + std::to_string(k + 1) +
                    "\"");
    // The answers are numbered from 0 but the count from 1, so the first question gives Answer0
    // next to a count of "1".
    lines.push_back(at(t + 6.5) + q + "/Answers/Answer" + std::to_string(k) + ".Text.text = \"" +
                    answers[k] + "\"");
    t += 10.4;
  }
  return lines;
}

TEST(ClassroomLevelsTest, LevelOneAsksThreeQuestionsAnsweredByTouchThenTheAward) {
  const auto r = PlayLevel("level1_questions.script.json", "60");
  // Stop at a bad exit code, since the probes of a run that broke off would only add misleading
  // failures.
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  ExpectBoard(r, "Quiz time!\\nMaths and science");
  std::vector<std::string> expected = {
      "0.050 info AskQuestions_Activity_Start",
      "5.500 probe HUD/Objectives/List/Go to the front of the class/Mark.Image.color = (0, 1, 0, "
      "1)",
      "7.000 probe HUD/DialogueBox/Sentence.Text.text = \"Question 1: What is seven times eight?\"",
      "9.000 probe Activities/AskQuestions/Questions/Panel/Question.Text.text = \"What is seven "
      "times eight?\""};
  // The list so far ends at 9.000 with the question's text, and the first line added here has the
  // same stamp, so the script has to print the text before the flag.
  for (const std::string& l : Questions("AskQuestions", {"Fifty-six!", "Mercury!", "Six!"})) {
    expected.push_back(l);
  }
  // The last of three questions is counted at 34.300, and the award is expected 3.3 seconds later.
  for (const char* l : {"37.600 probe Activities/AskQuestions/Award.activeSelf = true",
                        "40.200 probe Class/Student1.Animator.params.clap = true",
                        "43.200 probe Activities/AskQuestions/Class/Award.activeSelf = true",
                        "44.233 info AskQuestions_Activity_Completed",
                        "47.200 probe HUD/CompletePanel.activeSelf = true"}) {
    expected.emplace_back(l);
  }
  ExpectInOrder(r, expected);
  ExpectEveryStepTaken(r);
}

// Each question gives the player 20 s from the arrow appearing; waiting them out fails the level.
TEST(ClassroomLevelsTest, LevelOneFailsOnceWhenAQuestionIsNotAnsweredInTime) {
  const auto r = PlayLevel("level1_too_late.script.json", "50");
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  const std::string q = "Activities/AskQuestions/Questions";
  // The first is answered in time: its clock goes with the answer.
  EXPECT_EQ(r.Probe("13.350", q + "/Clock.activeSelf"), "true") << r.out;
  EXPECT_EQ(r.Probe("13.350", q + "/Clock/Time.Text.text"), "\"00:19\"");
  // This index counts from 0, so 1 means that the first answer was accepted and the second
  // question is current.
  EXPECT_EQ(r.Probe("13.500", q + ".Question_Answer_Activity.CurrentQuestion"), "1");
  EXPECT_EQ(r.Probe("13.500", q + "/Clock.activeSelf"), "false");
  // The second one's clock starts afresh and runs out.
  EXPECT_EQ(r.Probe("23.800", q + ".Question_Answer_Activity.check"), "true");
  EXPECT_EQ(r.Probe("23.800", q + "/Clock/Time.Text.text"), "\"00:19\"");
  // Ten seconds after the probe at 23.800 the clock has gone from 19 to 9. Under ten seconds
  // remain, so it ends before 43.800, between the two panel probes at 42.800 and 44.000.
  EXPECT_EQ(r.Probe("33.800", q + "/Clock/Time.Text.text"), "\"00:09\"");
  EXPECT_EQ(r.Probe("42.800", "HUD/FailedPanel.activeSelf"), "false");
  EXPECT_EQ(r.Probe("44.000", "HUD/FailedPanel.activeSelf"), "true");
  EXPECT_EQ(r.Probe("44.000", q + "/Clock/Time.Text.text"), "\"00:00\"");
  EXPECT_EQ(r.Probe("44.000", q + ".Question_Answer_Activity.check"), "false");
  // A touch on the arrowed student after that changes nothing.
  EXPECT_EQ(r.Probe("45.000", q + ".Question_Answer_Activity.CurrentQuestion"), "1");
  // The failed level has paid no coins.
  EXPECT_EQ(r.Probe("45.000", "setting coin"), "0");
  size_t failed = 0;
  size_t reported = 0;
  for (const std::string& l : r.OutLines()) {
    // Lines are counted, not just found, because a failure raised again on a later frame would
    // still show the same panel. The panel's message and the activity's own report are counted
    // separately.
    if (l.find("info  On Failed") != std::string::npos) ++failed;
    if (l.find(" info AskQuestions_Activity_Failed") != std::string::npos) ++reported;
  }
  EXPECT_EQ(failed, 1u) << r.out;
  EXPECT_EQ(reported, 1u) << r.out;
  // The message counts questions from 1, so the question with index 1 is named as question 2.
  EXPECT_NE(r.out.find("question 2 was not answered in time"), std::string::npos) << r.out;
  // No level name is given here, so a completion reported by any activity would fail the test.
  EXPECT_EQ(r.out.find("Activity_Completed"), std::string::npos) << r.out;
  ExpectEveryStepTaken(r);
}

TEST(ClassroomLevelsTest, LevelTwoCatchesTheCheaterBeforeTheCountdownRunsOut) {
  const auto r = PlayLevel("level2_catch_the_cheater.script.json", "30");
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  ExpectBoard(r, "Class test\\nEyes on your own paper");
  const std::string level = "Activities/CatchTheCheater/";
  EXPECT_EQ(r.Probe("2.000", level + "Class/Briefing/Box/Text.Text.text"),
            "\"The class is writing a test. Keep an eye on everyone.\"");
  // Ten seconds after the start the student cheats: the clock starts at 30 s, the alert shows.
  EXPECT_EQ(r.Probe("10.900", level + "Clock.activeSelf"), "false");
  // The clock is off at 10.900 and still reads its full 30 here, so it started between the two
  // probes.
  EXPECT_EQ(r.Probe("11.200", level + "Clock.Text.text"), "\"00:30\"");
  EXPECT_EQ(r.Probe("11.200", level + "Alert.activeSelf"), "true");
  EXPECT_EQ(r.Probe("11.200", "HUD/Objectives/List/Watch over the class test/Mark.Image.color"),
            "(0, 1, 0, 1)");
  EXPECT_EQ(r.Probe("11.200", "Class/Student5.Animator.params.paper"), "false");
  // Reaching his desk stops the clock and starts the conversation; its end completes the level.
  EXPECT_EQ(r.Probe("14.000", level + "Clock.activeSelf"), "false");
  EXPECT_EQ(r.Probe("14.500", "HUD/DialogueBox/Name.Text.text"), "\"Leo\"");
  // The completion is accepted at any time; only the panel that follows is tied to a stamp.
  EXPECT_NE(r.out.find(" info CatchTheCheater_Activity_Completed"), std::string::npos) << r.out;
  EXPECT_EQ(r.Probe("19.500", "HUD/CompletePanel.activeSelf"), "true");
  EXPECT_EQ(r.out.find("On Failed"), std::string::npos) << r.out;
  ExpectEveryStepTaken(r);
}

TEST(ClassroomLevelsTest, LevelTwoFailsOnceWhenTheTeacherWaitsTooLong) {
  const auto r = PlayLevel("level2_too_late.script.json", "50");
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  const std::string clock = "Activities/CatchTheCheater/Clock";
  EXPECT_EQ(r.Probe("11.200", clock + ".Text.text"), "\"00:30\"");
  // 13.8 seconds after the probe at 11.200 the display has dropped from 30 to 16.
  EXPECT_EQ(r.Probe("25.000", clock + ".Text.text"), "\"00:16\"");
  // A 30 second clock started between 10.900 and 11.200 runs out between 40.900 and 41.200, so the
  // panel must still be hidden here and be shown by 41.500.
  EXPECT_EQ(r.Probe("40.900", "HUD/FailedPanel.activeSelf"), "false");
  EXPECT_EQ(r.Probe("41.500", "HUD/FailedPanel.activeSelf"), "true");
  EXPECT_EQ(r.Probe("41.500", clock + ".Text.text"), "\"00:00\"");
  EXPECT_EQ(r.Probe("41.500", clock + ".time.gameover"), "true");
  EXPECT_EQ(r.Probe("45.000", "setting coin"), "0");
  size_t failed = 0;
  for (const std::string& l : r.OutLines()) {
    if (l.find("info  On Failed") != std::string::npos) ++failed;
  }
  EXPECT_EQ(failed, 1u) << r.out;
}

TEST(ClassroomLevelsTest, LevelThreeMeetsTheParentThenGradesFivePapers) {
  const auto r = PlayLevel("level3_parent_and_papers.script.json", "40");
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  ExpectBoard(r, "Parents' day\\nToday: fractions");
  const std::string level = "Activities/ParentMeeting/";
  const std::string marks = "HUD/Objectives/List/";
  // At the desk the parent comes in through the door, on its own shot, and talks at the desk.
  EXPECT_EQ(r.Probe("5.000", marks + "Go to your desk/Mark.Image.color"), "(0, 1, 0, 1)");
  // An object reference is printed as its bare path, so this value has no quotes, unlike the text
  // probes.
  EXPECT_EQ(r.Probe("5.000", "CameraRig/MainCamera.CameraBrain.activeCamera"), level + "DoorCam");
  EXPECT_EQ(r.Probe("7.000", "HUD/DialogueBox/Name.Text.text"), "\"Mr. Novak, Leo's father\"");
  EXPECT_EQ(r.Probe("14.000", marks + "Talk to the parent/Mark.Image.color"), "(0, 1, 0, 1)");
  EXPECT_EQ(r.Probe("14.500", "Class/Student5.Animator.state"), "\"HandPaper\"");
  EXPECT_EQ(r.Probe("20.700", "Player/HandPapers/Left.activeSelf"), "true");
  EXPECT_EQ(r.Probe("20.700", marks + "Collect the papers/Mark.Image.color"), "(0, 1, 0, 1)");
  EXPECT_EQ(r.Probe("23.700", level + "Class/Grading.activeSelf"), "true");
  // Five right and no mistakes together show that all five papers were graded, each correctly.
  EXPECT_EQ(r.Probe("28.200", level + "Class/Grading/Right/Value.Text.text"), "\"5\"");
  EXPECT_EQ(r.Probe("28.200", level + "Class/Grading/Mistakes/Value.Text.text"), "\"0\"");
  EXPECT_NE(r.out.find(" info ParentMeeting_Activity_Completed"), std::string::npos) << r.out;
  EXPECT_EQ(r.Probe("28.700", "HUD/CompletePanel.activeSelf"), "true");
  ExpectEveryStepTaken(r);
}

TEST(ClassroomLevelsTest, LevelFourAsksFiveQuestionsThenTheSkippedFinalCutsceneShowsTheAward) {
  const auto r = PlayLevel("level4_award_day.script.json", "70");
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  ExpectBoard(r, "Last day of term\\nQuiz, then awards!");
  std::vector<std::string> expected = {"0.050 info AwardDay_Activity_Start"};
  // With five questions the last starts at 48.6 and is counted at 55.100, again 3.3 seconds before
  // the award.
  for (const std::string& l :
       Questions("AwardDay", {"Fifty-six!", "Mercury!", "Six!", "Sunlight and water!", "Paris!"})) {
    expected.push_back(l);
  }
  // Skipping shortens the ending: completion comes about 1.3 seconds after the award object
  // appears, against 6.6 seconds in level one.
  for (const char* l : {"58.400 probe Activities/AwardDay/Award.activeSelf = true",
                        "58.500 probe HUD/SkipCutscene.activeSelf = true",
                        "59.000 probe Activities/AwardDay/Class/Award.activeSelf = true",
                        "59.000 probe Class/Student1.Animator.params.clap = true",
                        "59.717 info AwardDay_Activity_Completed",
                        "62.000 probe HUD/CompletePanel.activeSelf = true"}) {
    expected.emplace_back(l);
  }
  ExpectInOrder(r, expected);
  ExpectEveryStepTaken(r);
}

}  // namespace
