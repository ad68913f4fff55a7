// The runner's away step with the shipped reminder components.

#include <gtest/gtest.h>

#include "storage/TempDir.h"
#include "support/RunProcess.h"

namespace {

// The folder object stays in scope until Run has handed back its result, so the script is there
// for as long as the child may read it. Three simulated seconds leave room for steps at 1 s and 2
// s.
zvtest::RunProcess::Result RunAway(const std::string& script) {
  zv::storage_test::TempDir dir;
  zv::storage_test::WriteBytes(dir / "away.script.json", script);
  return zvtest::RunProcess::Zelvora(
             {"run", "--seconds", "3", "--script", (dir / "away.script.json").string()})
      .TimeLimit(60)
      .Run();
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search resumes one character after the last hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(RemindersTest, AnHourAwayFiresNothingFourHoursFireOneReminder) {
  const auto shortVisit = RunAway(R"([ { "at": 1, "away": 3600 } ])");
  ASSERT_EQ(shortVisit.exitCode, 0) << shortVisit.Describe();
  EXPECT_EQ(Count(shortVisit.out, "service notification-schedule \"Zelvora\" "), 1u)
      << shortVisit.out;
  EXPECT_EQ(Count(shortVisit.out, "notification-shown"), 0u) << shortVisit.out;
  EXPECT_NE(shortVisit.out.find("1.000 service notifications-cancel-all"), std::string::npos)
      << shortVisit.out;

  // 14400 is four hours in seconds, against 3600 for the short visit. The print step at 2 s comes
  // after the away step, so it can read what that step left behind.
  const auto longVisit = RunAway(R"([ { "at": 1, "away": 14400 }, { "at": 2, "print":
                                       { "ref": "Services", "component": "AppNotificationsFocus",
                                         "field": "messege" } } ])");
  ASSERT_EQ(longVisit.exitCode, 0) << longVisit.Describe();
  EXPECT_EQ(Count(longVisit.out, "1.000 service notification-shown \"Zelvora\" \""), 1u)
      << longVisit.out;
  // The run's own clock did not jump: the print step still ran at 2 s.
  EXPECT_NE(longVisit.out.find("2.000 probe Services.AppNotificationsFocus.messege = \""),
            std::string::npos)
      << longVisit.out;
}

TEST(RemindersTest, AwayTakesSecondsOnly) {
  // The value is text where a number of seconds belongs, so the run is refused with exit code 2.
  const auto r = RunAway(R"([ { "at": 1, "away": "four hours" } ])");
  EXPECT_EQ(r.exitCode, 2) << r.Describe();
  EXPECT_NE(r.err.find("expected the seconds away"), std::string::npos) << r.err;
}

}  // namespace
