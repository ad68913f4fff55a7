// Plays the shipped classroom level through the real executable: the environment adds the
// controller, the first level's activity runs and completes, the complete panel pays and shows its
// buttons after the ad caption, and Next loads the level again with the next level index.

#include <gtest/gtest.h>

#include "e2e/ScriptFolder.h"
#include "support/RunProcess.h"

namespace {

using zvtest::kScripts;

TEST(ClassroomLevelTest, CompleteThenNextReloadsTheLevelWithTheNextIndex) {
  const auto r = zvtest::RunProcess::Zelvora({"run", "--scene", "Classroom", "--script",
                                              kScripts + "/classroom_next.script.json"})
                     .TimeLimit(60)
                     .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  const std::vector<std::string> expected = {
      "0.000 runner scene Classroom loaded (single)",
      "0.050 runner scene Controller loaded (additive)",
      "0.050 service analytics-event GreetTheClass_Activity_Start",
      "0.050 info GreetTheClass_Activity_Start",
      "1.200 probe Activities/GreetTheClass.activeSelf = true",
      "4.050 service analytics-event GreetTheClass_Activity_Completed",
      "4.050 info GreetTheClass_Activity_Completed",
      "4.500 probe setting coin = 500",
      "4.500 probe HUD/CompletePanel.activeSelf = true",
      "4.500 probe HUD/AdCaption.activeSelf = true",
      "4.500 probe HUD/CompletePanel/Inner.activeSelf = false",
      "6.050 error No Ads Found",
      "6.050 info SimpleAd",
      "6.500 probe HUD/CompletePanel/Inner.activeSelf = true",
      "6.500 probe static level_selection_script.level = 1",
      "6.600 probe HUD/Loading.activeSelf = true",
      "6.650 runner scene Classroom loaded (single)",
      "6.700 runner scene Controller loaded (additive)",
      "6.700 service analytics-event AskQuestions_Activity_Start",
      "6.700 info AskQuestions_Activity_Start",
      "7.500 probe Activities/AskQuestions.activeSelf = true",
      "7.500 probe HUD/CompletePanel.activeSelf = false",
  };
  const std::vector<std::string> lines = r.OutLines();
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << want << "\n" << r.out;
  }
  // The Next button cannot be pressed while the panel's buttons are still hidden.
  EXPECT_NE(r.out.find("click on \"HUD/CompletePanel/Inner/Next\" not taken"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
}

TEST(ClassroomLevelTest, AFailedLevelIsTriedAgainAtTheSameIndex) {
  const auto r = zvtest::RunProcess::Zelvora({"run", "--scene", "Classroom", "--script",
                                              kScripts + "/classroom_fail.script.json"})
                     .TimeLimit(60)
                     .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  const std::vector<std::string> expected = {
      "0.050 service analytics-event ParentMeeting_Activity_Start",
      "0.050 info ParentMeeting_Activity_Start",
      "4.050 info  On Failed",
      "4.050 service analytics-event ParentMeeting_Activity_Failed",
      "4.050 info ParentMeeting_Activity_Failed",
      "4.500 probe HUD/FailedPanel.activeSelf = true",
      "6.050 error Ads not working in Game Manager",
      "6.550 runner scene Classroom loaded (single)",
      "6.600 service analytics-event ParentMeeting_Activity_Start",
      "6.600 info ParentMeeting_Activity_Start",
      "6.600 probe static level_selection_script.level = 3",
  };
  const std::vector<std::string> lines = r.OutLines();
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << want << "\n" << r.out;
  }
}

// The level is skipped while its activity is about to complete itself (its completion is due
// 0.2 s after the skip): the skip pays and advances once, and the completion never comes.
TEST(ClassroomLevelTest, ASkipJustBeforeTheActivityCompletesPaysAndAdvancesOnce) {
  const auto r = zvtest::RunProcess::Zelvora({"run", "--scene", "Classroom", "--script",
                                              kScripts + "/classroom_skip.script.json"})
                     .TimeLimit(60)
                     .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  const std::vector<std::string> expected = {
      "2.500 probe setting coin = 500",
      "2.500 probe setting Activity = 1",
      "2.500 probe static level_selection_script.level = 1",
  };
  const std::vector<std::string> lines = r.OutLines();
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << want << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("GreetTheClass_Activity_Completed"), std::string::npos) << r.out;
}

}  // namespace
