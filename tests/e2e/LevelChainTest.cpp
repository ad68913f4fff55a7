// Runs the real executable on a controller scene of the tests' own: a GameManager, an
// ActivityManager and activities for level indexes 0 to 4, each of which completes itself half a
// second after its start event and advances the level progress.

#include <gtest/gtest.h>

#include "support/RunProcess.h"

namespace {

const std::string kContent = std::string(ZV_SOURCE_DIR) + "/tests/e2e/level_chain";

bool HasLine(const zvtest::RunProcess::Result& r, const std::string& line) {
  for (const std::string& l : r.OutLines()) {
    // Lines start with the time stamp; compare what follows it.
    const size_t space = l.find(' ');
    if (space != std::string::npos && l.substr(space + 1) == line) return true;
  }
  return false;
}

TEST(LevelChainTest, TheCurrentLevelsActivityRunsCompletesAndAdvancesTheProgress) {
  const auto r = zvtest::RunProcess::Zelvora(
                     {"run", "--content", kContent, "--script", kContent + "/chain.script.json"})
                     .TimeLimit(60)
                     .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  const std::vector<std::string> expected = {
      "runner scene Controller loaded (single)",
      "probe setting FirstTime = 1",
      "info Questions Activity Start",
      "probe Activities/Questions.activeSelf = true",
      "probe Activities/Greeting.activeSelf = false",
      "probe Player.position = (2, 0, 4)",
      "probe Activities.ActivityManager.currentActivity = Activities/Questions",
      "probe static level_selection_script.level = 2",
      "error Activity Questions: no UIManager to show the mission-complete panel",
      "info Questions Activity Completed",
      "probe static level_selection_script.level = 3",
      "probe setting Activity = 1",
      "probe static ActivityManager.check = false",
  };
  for (const std::string& line : expected) EXPECT_TRUE(HasLine(r, line)) << line << "\n" << r.out;
  // Completion lands 1.5 s after the chain starts at 0.1 s: one second of start delay, then the
  // half-second completion the start event asks for.
  EXPECT_NE(r.out.find("1.600 info Questions Activity Completed"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Greeting Activity"), std::string::npos) << "only level 2 runs\n" << r.out;
}

TEST(LevelChainTest, TheSameSeedAndScriptGiveTheSameLog) {
  auto run = [] {
    return zvtest::RunProcess::Zelvora(
               {"run", "--content", kContent, "--script", kContent + "/chain.script.json"})
        .TimeLimit(60)
        .Run();
  };
  const auto a = run();
  const auto b = run();
  ASSERT_EQ(a.exitCode, 0) << a.Describe();
  EXPECT_EQ(a.out, b.out);
}

}  // namespace
