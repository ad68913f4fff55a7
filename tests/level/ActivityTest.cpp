/*
 * Follows a single activity from its start to completion or failure and checks the player's
 * placement, the delays, the events and the log. ActivityManager starts the activity, which moves
 * the player to the desk and runs OnInit after its delay; the tests then complete or fail it
 * directly or through scene events. The events write numbers into the journal, and the log holds
 * the texts reported along the way. Tests interested only in the ending empty the journal first.
 */
#include "level/Activity.h"

#include <gtest/gtest.h>

#include "level/ActivityManager.h"
#include "level/FirstLevel.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Time.h"
#include "support/Journal.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using zvtest::Journal;

// The activity "Lesson" starts at Desk, runs its OnInit after `delay` seconds and journals its
// events through a recorder's count: 1 for OnInit, 2 for OnComplete, 3 for OnFailed.
nlohmann::json Level(float delay) {
  // Later and Now call the same method name on the activity and differ only in the argument, which
  // decides the overload. There is no UIManager in the level, so every ending here happens without
  // a HUD.
  return {
      {{"name", "GameManager"},
       {"components", {{{"type", "GameManager"}, {"Player", {{"ref", "Player"}}}}}}},
      {{"name", "Player"}, {"components", {{{"type", "Animator"}}}}},
      {{"name", "Desk"}, {"position", {4, 0, 2}}, {"rotation", {0, 90, 0}}},
      {{"name", "Log"}, {"components", {{{"type", "TestRecorder"}}}}},
      {{"name", "Later"},
       {"components",
        {{{"type", "TestRecorder"},
          {"OnFire",
           {{{"ref", "Chain/Lesson"},
             {"component", "Activity"},
             {"call", "ActivityComplete"},
             {"arg", 0.5}}}}}}}},
      {{"name", "Now"},
       {"components",
        {{{"type", "TestRecorder"},
          {"OnFire",
           {{{"ref", "Chain/Lesson"},
             {"component", "Activity"},
             {"call", "ActivityComplete"}}}}}}}},
      {{"name", "Chain"},
       {"components",
        {{{"type", "ActivityManager"},
          {"Activity", {{{"LevelIndex", 0}, {"m_Activity", {{"ref", "Chain/Lesson"}}}}}}}}},
       {"children",
        {{{"name", "Lesson"},
          {"components",
           {{{"type", "Activity"},
             {"OnInitDelayTimer", delay},
             {"PlayerInitPosition", {{"ref", "Desk"}}},
             {"OnInit",
              {{{"ref", "Log"}, {"component", "TestRecorder"}, {"call", "SetCount"}, {"arg", 1}}}},
             {"OnComplete",
              {{{"ref", "Log"}, {"component", "TestRecorder"}, {"call", "SetCount"}, {"arg", 2}}}},
             {"OnFailed",
              {{{"ref", "Log"},
                {"component", "TestRecorder"},
                {"call", "SetCount"},
                {"arg", 3}}}}}}}}}}}};
}

// The log capture is a member, so it is open before Start loads the level and also catches the
// start message.
class ActivityTest : public ::testing::Test {
 protected:
  void Start(float delay) {
    tw.Load(Level(delay));
    // A frame runs between loading and Init, so the activity is started in a scene that is already
    // running.
    tw.Frames(1);
    ActivityManager::Instance()->Init();
  }
  // Matching leaves the journal as it is, so a test can ask repeatedly while time passes.
  [[nodiscard]] std::vector<std::string> Events() const { return Journal::Matching(".SetCount"); }

  test::FirstLevel firstLevel;
  zvtest::TestWorld tw;
  zv::LogCapture log;
};

TEST_F(ActivityTest, StartPlacesThePlayerReportsAndRunsOnInitAfterItsDelay) {
  Start(1.0f);
  // The player is checked with no frame after Init, so the placement happens during the start
  // itself and does not wait for the delay.
  const zv::Transform* player = tw.Find("Player")->transform();
  EXPECT_NEAR(glm::distance(player->position(), glm::vec3(4, 0, 2)), 0.0f, 1e-5f);
  EXPECT_NEAR(player->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_TRUE(log.Has(zv::LogLevel::Info, "Lesson Activity Start")) << log.Dump();
  // The checks lie on both sides of the one-second delay, at 0.9 and 1.1 seconds.
  tw.Seconds(0.9);
  EXPECT_TRUE(Events().empty());
  tw.Seconds(0.2);
  EXPECT_EQ(Events(), std::vector<std::string>{"Log.SetCount(1)"});
}

TEST_F(ActivityTest, DelayedCompletionDoesNotCountPausedTime) {
  Start(0.0f);
  auto* lesson = tw.Get<Activity>("Chain/Lesson");
  lesson->ActivityComplete(2.5f);
  tw.Seconds(1.0);
  // The five paused seconds alone are twice the delay of 2.5, so a timer running on real time
  // would have fired.
  zv::Time::SetTimeScale(0);
  tw.Seconds(5.0);
  EXPECT_TRUE(Journal::Matching("SetCount(2)").empty()) << "paused time does not count";
  zv::Time::SetTimeScale(1);
  // Unpaused time now comes to 1.0 + 1.4 = 2.4 seconds, just short of 2.5; the next 0.2 take it
  // past.
  tw.Seconds(1.4);
  EXPECT_TRUE(Journal::Matching("SetCount(2)").empty());
  tw.Seconds(0.2);
  EXPECT_EQ(Journal::Matching("SetCount(2)").size(), 1u);
  EXPECT_TRUE(log.Has(zv::LogLevel::Info, "Lesson Activity Completed")) << log.Dump();
}

TEST_F(ActivityTest, DeactivatingBeforeTheDelayCancelsThePendingStart) {
  Start(1.0f);
  // OnInit is still waiting at this point. Two seconds, twice its delay, show that it was
  // cancelled and not just postponed.
  tw.Find("Chain/Lesson")->SetActive(false);
  tw.Seconds(2.0);
  EXPECT_TRUE(Events().empty());
}

TEST_F(ActivityTest, EndsWithoutAHudLogAnErrorAndStillRunTheirEvents) {
  Start(0.0f);
  // Even with a delay of zero OnInit is given a frame to run, and is then cleared from the journal
  // so that only the endings are compared.
  tw.Frames(1);
  (void)Journal::Take();
  auto* lesson = tw.Get<Activity>("Chain/Lesson");
  lesson->ActivityComplete();
  // Failing after completing is not held back: both events run, in the order of the calls.
  lesson->ActivityFailed();
  EXPECT_EQ(Events(), (std::vector<std::string>{"Log.SetCount(2)", "Log.SetCount(3)"}));
  EXPECT_TRUE(log.Has(zv::LogLevel::Error,
                      "Activity Lesson: no UIManager to show the mission-complete panel"))
      << log.Dump();
  EXPECT_TRUE(log.Has(zv::LogLevel::Info, "Lesson Activity Failed")) << log.Dump();
  // The analytics texts keep their order: start, completed, failed.
  std::vector<std::string> reports;
  for (const auto& e : log.Entries()) {
    // The error about the missing panel starts with the word Activity, without a space before it,
    // and has another level, so it stays out of the list.
    if (e.text.find(" Activity ") != std::string::npos && e.level == zv::LogLevel::Info) {
      reports.push_back(e.text);
    }
  }
  EXPECT_EQ(reports, (std::vector<std::string>{"Lesson Activity Start", "Lesson Activity Completed",
                                               "Lesson Activity Failed"}));
}

TEST_F(ActivityTest, SceneEventsPickTheCompletionOverloadByTheirArgument) {
  Start(0.0f);
  tw.Frames(1);
  (void)Journal::Take();
  tw.Get<zvtest::Recorder>("Later")->Fire();  // ActivityComplete(0.5)
  // One frame is far shorter than the half second asked for, so a completion now would mean the
  // argument was dropped.
  tw.Frames(1);
  EXPECT_TRUE(Journal::Matching("SetCount(2)").empty()) << "the delayed overload waits";
  tw.Seconds(0.6);
  EXPECT_EQ(Journal::Matching("SetCount(2)").size(), 1u);
  // No frame runs after this event, so the second completion has to come from within the call.
  tw.Get<zvtest::Recorder>("Now")->Fire();  // ActivityComplete()
  EXPECT_EQ(Journal::Matching("SetCount(2)").size(), 2u) << "the plain overload completes at once";
}

}  // namespace
}  // namespace game
