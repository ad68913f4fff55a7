// Grading the collected papers: the tick and the next paper after a correct choice, the cross
// and the same paper after a wrong one, completion after the last paper and failure at the
// second mistake, each reported to the running activity once; and the briefing box.

#include "classroom/Player_refrence.h"

#include <gtest/gtest.h>

#include <string>

#include "classroom/GradingFixture.h"
#include "level/ActivityManager.h"
#include "level/FirstLevel.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// The members are built in the order they are declared, firstLevel before the world and the log
// capture last, and destroyed in reverse, so the world outlives the capture.
class GradingTest : public ::testing::Test {
 protected:
  // Assets are written here, ahead of the first load, because the level names its controllers by
  // asset.
  void SetUp() override {
    test::WriteBeep(tw);
    test::WriteClassroomControllers(tw);
  }

  // Loads the level, starts its activity and opens the grading panel.
  Player_refrence& StartGrading() {
    // The order is load, one frame, Init, then grading: the activity has to be running before
    // grading can report a pass or a failure to it.
    tw.Load(test::GradingLevel());
    tw.Frames(1);
    ActivityManager::Instance()->Init();
    Player_refrence& grading = *tw.Get<Player_refrence>("Grading");
    grading.Start_grading();
    return grading;
  }
  [[nodiscard]] bool Active(const std::string& path) const { return tw.Find(path)->activeSelf(); }
  [[nodiscard]] std::string Text(const std::string& path) const {
    return tw.Get<zv::Text>(path)->text;
  }
  // The paper on display, or -1 when none is.
  [[nodiscard]] int Shown() const {
    // The loop doesn't stop at the first active paper, so a second one trips the expectation
    // instead of going unnoticed.
    int shown = -1;
    for (int i = 0; i < 3; ++i) {
      if (Active("Grading/Panel/Paper" + std::to_string(i))) {
        EXPECT_EQ(shown, -1) << "two papers on display";
        shown = i;
      }
    }
    return shown;
  }

  test::FirstLevel firstLevel;
  zvtest::TestWorld tw;
  zv::LogCapture log;
};

TEST_F(GradingTest, ThreeCorrectPapersCompleteTheActivityHalfASecondAfterTheLastTick) {
  Player_refrence& g = StartGrading();
  EXPECT_TRUE(Active("Grading/Panel"));
  EXPECT_EQ(Shown(), 0);
  for (int paper = 0; paper < 3; ++paper) {
    // The level's answers are 1, 2 and 3 for papers 0, 1 and 2, so paper + 1 is the correct choice
    // each time.
    g.Correctselection(paper + 1);
    EXPECT_EQ(Text("Grading/Total"), std::to_string(paper + 1));
    EXPECT_TRUE(Active("Grading/Tick"));
    EXPECT_EQ(Shown(), paper) << "the graded paper stays during the tick";
    // The two waits bracket the half second: at 0.45 s nothing has moved on yet, at 0.55 s it has.
    tw.Seconds(0.45);
    EXPECT_FALSE(Active("HUD/Complete"));
    tw.Seconds(0.1);
    // After the last paper there is no next one to show and the tick stays, so these checks apply
    // to papers 0 and 1.
    if (paper < 2) {
      EXPECT_FALSE(Active("Grading/Tick"));
      EXPECT_EQ(Shown(), paper + 1);
    }
  }
  EXPECT_TRUE(Active("HUD/Complete"));
  EXPECT_TRUE(Active("Grading/Tick")) << "the last tick stays";
  EXPECT_TRUE(g.IsComplete);
  EXPECT_EQ(zv::Prefs::GetInt("FirstGame"), 1);
  EXPECT_EQ(log.Count(zv::LogLevel::Info, "OnePassTime"), 1);
  // This choice comes after completion, so the total must stay at 3 instead of going to 4.
  g.Correctselection(1);
  EXPECT_EQ(Text("Grading/Total"), "3") << "choices after the decision are ignored";
}

TEST_F(GradingTest, AWrongChoiceIsForgivenOnceAndTheSamePaperStays) {
  Player_refrence& g = StartGrading();
  g.Correctselection(1);
  tw.Seconds(0.6);
  // Paper 1 wants 2, so 3 is the first mistake; the later choice of 2 proves that the same paper
  // is still being judged.
  g.Correctselection(3);
  EXPECT_TRUE(Active("Grading/Cross"));
  EXPECT_EQ(Text("Grading/Mistakes"), "1");
  tw.Seconds(0.6);
  EXPECT_FALSE(Active("Grading/Cross"));
  EXPECT_EQ(Shown(), 1);
  g.Correctselection(2);
  tw.Seconds(0.6);
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(Text("Grading/Total"), "2");
  EXPECT_FALSE(Active("HUD/Failed"));
}

TEST_F(GradingTest, TheSecondWrongChoiceFailsOnceAndLeavesTheTutorialForNextTime) {
  Player_refrence& g = StartGrading();
  EXPECT_TRUE(Active("Grading/Tutorial")) << "no grading passed yet";
  // 9 is none of the level's answers, so it is wrong whichever paper is current.
  g.Correctselection(9);
  tw.Seconds(0.6);
  g.Correctselection(9);
  // The decision is taken at the second mistake itself, while the failure panel follows about half
  // a second later, as the next two waits show.
  EXPECT_TRUE(g.IsComplete);
  tw.Seconds(0.45);
  EXPECT_FALSE(Active("HUD/Failed"));
  tw.Seconds(0.1);
  EXPECT_TRUE(Active("HUD/Failed"));
  EXPECT_TRUE(Active("Grading/Cross")) << "the last cross stays";
  // One right and one wrong choice after the decision must change neither counter, and the wait of
  // 1 s gives a second failure report time to appear in the log.
  g.Correctselection(1);
  g.Correctselection(9);
  tw.Seconds(1);
  EXPECT_EQ(Text("Grading/Mistakes"), "2");
  EXPECT_EQ(Text("Grading/Total"), "");
  EXPECT_EQ(log.Count(zv::LogLevel::Info, "OneFailTime"), 1);
  EXPECT_EQ(zv::Prefs::GetInt("FirstGame"), 0);
}

TEST_F(GradingTest, APressDuringTheTickIsJudgedAgainstTheNextPaper) {
  Player_refrence& g = StartGrading();
  g.Correctselection(1);
  // 0.2 s is well inside the half second, so the tick is still running and paper 0 is still
  // displayed.
  tw.Seconds(0.2);
  g.Correctselection(1);  // paper 0 still on screen, but paper 1 wants 2
  EXPECT_EQ(Text("Grading/Mistakes"), "1");
  EXPECT_EQ(Shown(), 0);
  // Paper 1 wants 2, so this is right even though paper 0 is on screen. The display then goes from
  // paper 0 to paper 2 without the test ever seeing paper 1.
  g.Correctselection(2);
  EXPECT_EQ(Text("Grading/Total"), "2");
  tw.Seconds(0.6);
  EXPECT_EQ(Shown(), 2);
}

TEST_F(GradingTest, ScenesWithTooFewAnswersCountTheRestAsWrong) {
  nlohmann::json level = test::GradingLevel();
  for (auto& o : level) {
    // The braces make the JSON array [1], so papers 1 and 2 are left without an answer.
    if (o["name"] == "Grading") o["components"][0]["answers"] = {1};
  }
  tw.Load(level);
  tw.Frames(1);
  ActivityManager::Instance()->Init();
  Player_refrence& g = *tw.Get<Player_refrence>("Grading");
  g.Start_grading();
  g.Correctselection(1);
  // Paper 1 has no answer, so 0 must not pass as a match for a missing value, and 2, which is
  // right in the full level, is wrong too. That makes two mistakes and a failure.
  g.Correctselection(0);
  g.Correctselection(2);
  EXPECT_EQ(g.mistakes, 2);
  tw.Seconds(0.6);
  EXPECT_TRUE(Active("HUD/Failed"));
}

TEST_F(GradingTest, NextPaperPastTheLastHidesThemAll) {
  Player_refrence& g = StartGrading();
  // The papers are numbered 0 to 2, so 3 is the first index past the end.
  g.index = 3;
  g.nextpaper();
  EXPECT_EQ(Shown(), -1);
}

TEST_F(GradingTest, TheTutorialHidesOnceAGradingHasBeenPassed) {
  // Stored before the level loads, so that the value is in place when grading starts.
  zv::Prefs::SetInt("FirstGame", 1);
  StartGrading();
  EXPECT_FALSE(Active("Grading/Tutorial"));
}

TEST_F(GradingTest, TheBriefingBoxFlipsWithEveryMessageAndClosesItselfAfterFourSeconds) {
  Player_refrence& g = StartGrading();
  auto& box = *tw.Get<zv::Animator>("Grading/Briefe");
  g.Show_msg("Collect the papers");
  EXPECT_TRUE(box.GetBool("show"));
  EXPECT_EQ(Text("Grading/Briefe/Text"), "Collect the papers");
  g.Show_msg("Grade them");
  EXPECT_FALSE(box.GetBool("show")) << "a message on an open box closes it";
  EXPECT_EQ(Text("Grading/Briefe/Text"), "Grade them");
  // Third message, so the box has gone open, closed, open. It is still open 3.9 s later and closed
  // at 4.1 s, which brackets the four seconds.
  g.Show_msg("Well done");
  tw.Seconds(3.9);
  EXPECT_TRUE(box.GetBool("show"));
  tw.Seconds(0.2);
  EXPECT_FALSE(box.GetBool("show"));
  EXPECT_FALSE(g.show);

  g.brife_button_click();
  EXPECT_TRUE(box.GetBool("show"));
  // End closes the box before its four seconds are up. The 4.1 s wait then runs past the timed
  // close, which would reopen the box if it merely flipped the state.
  g.End();
  EXPECT_FALSE(box.GetBool("show"));
  tw.Seconds(4.1);
  EXPECT_FALSE(box.GetBool("show")) << "the timed close never opens a closed box";
}

}  // namespace
}  // namespace game
