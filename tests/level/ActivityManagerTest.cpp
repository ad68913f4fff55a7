/*
 * Builds chains of activities and checks which one ActivityManager switches on for the current
 * level, and how finishing a level moves the progress on. The current level, the check flag and
 * the unlock setting live outside the scene, so tests set them before the call that reads them.
 * Activities switch themselves off when created; Init then switches on the one whose LevelIndex
 * matches. The log shows starts, and activities that cannot start.
 */
#include "level/ActivityManager.h"

#include <gtest/gtest.h>

#include "frontend/level_selection_script.h"
#include "level/Activity.h"
#include "level/FirstLevel.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

namespace game {
namespace {

class ActivityManagerTest : public ::testing::Test {
 protected:
  // A controller with one activity object per entry of `levels`, named "A<i>".
  zv::Scene* LoadChain(const std::vector<int>& levels) {
    // The table and the child objects are built side by side, so entry i always refers to child i.
    // For {0, 3, 3} both A1 and A2 belong to level 3.
    nlohmann::json table = nlohmann::json::array();
    nlohmann::json children = nlohmann::json::array();
    for (size_t i = 0; i < levels.size(); ++i) {
      const std::string name = "A" + std::to_string(i);
      // The reference holds the whole path, since the activities are children of the manager's own
      // object.
      table.push_back({{"LevelIndex", levels[i]}, {"m_Activity", {{"ref", "Activities/" + name}}}});
      children.push_back({{"name", name}, {"components", {{{"type", "Activity"}}}}});
    }
    return tw.Load({{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
                    {{"name", "Activities"},
                     {"components", {{{"type", "ActivityManager"}, {"Activity", table}}}},
                     {"children", children}}});
  }
  // Reads each activity's own switch in table order; n must not exceed the number of activities
  // loaded.
  [[nodiscard]] std::vector<bool> ActiveFlags(size_t n) const {
    std::vector<bool> flags;
    for (size_t i = 0; i < n; ++i)
      flags.push_back(tw.Find("Activities/A" + std::to_string(i))->activeSelf());
    return flags;
  }

  // Declared before the world, so it is built first and destroyed last. Tests that call Init
  // without choosing a level count on level 0.
  test::FirstLevel firstLevel;
  zvtest::TestWorld tw;
};

TEST_F(ActivityManagerTest, EveryActivityWaitsSwitchedOffUntilTheChainStarts) {
  LoadChain({0, 1, 2, 3, 4});
  EXPECT_EQ(ActiveFlags(5), std::vector<bool>(5, false));
  EXPECT_EQ(ActivityManager::Instance().Get(), tw.Get<ActivityManager>("Activities"));
}

TEST_F(ActivityManagerTest, InitSwitchesOnTheCurrentLevelsActivityOnly) {
  LoadChain({0, 1, 2, 3, 4});
  // The level is static and Init reads it, so it has to be set first.
  level_selection_script::level = 2;
  ActivityManager::Instance()->Init();
  EXPECT_EQ(ActiveFlags(5), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(ActivityManager::Instance()->currentActivity.Get(), tw.Get<Activity>("Activities/A2"));
}

TEST_F(ActivityManagerTest, TwoEntriesForOneLevelStartOnlyTheFirst) {
  LoadChain({0, 3, 3});
  level_selection_script::level = 3;
  ActivityManager::Instance()->Init();
  EXPECT_EQ(ActiveFlags(3), (std::vector<bool>{false, true, false}));
}

TEST_F(ActivityManagerTest, NoMatchingLevelLeavesAllOffAndKeepsTheOldCurrent) {
  LoadChain({0, 1});
  // No level is chosen here, so Init starts A0 for level 0. That gives the manager a current
  // activity to keep when level 7 finds no match.
  ActivityManager::Instance()->Init();
  auto* first = tw.Get<Activity>("Activities/A0");
  level_selection_script::level = 7;
  ActivityManager::Instance()->NextActivity();
  // A0 was running and is now off as well, so the old activity is ended before the search for the
  // next one.
  EXPECT_EQ(ActiveFlags(2), (std::vector<bool>{false, false}));
  EXPECT_EQ(ActivityManager::Instance()->currentActivity.Get(), first);
}

TEST_F(ActivityManagerTest, ASecondInitRestartsTheRunningActivity) {
  LoadChain({0, 1});
  ActivityManager::Instance()->Init();
  auto* first = tw.Get<Activity>("Activities/A0");
  // Ending it first makes the last check meaningful: HasEnded has to go back to false through the
  // restart.
  first->End();
  // Opened after the first Init, so a start message found here can only come from the second.
  zv::LogCapture log;
  ActivityManager::Instance()->Init();
  EXPECT_EQ(ActiveFlags(2), (std::vector<bool>{true, false}));
  EXPECT_EQ(ActivityManager::Instance()->currentActivity.Get(), first);
  EXPECT_TRUE(log.Has(zv::LogLevel::Info, "A0 Activity Start")) << "it starts over";
  EXPECT_FALSE(first->HasEnded()) << "a restarted activity can complete again";
}

TEST_F(ActivityManagerTest, AnActivityInactiveInTheSceneIsReportedWhenItCannotStart) {
  tw.content().Scene("Chain", nlohmann::json::parse(R"([
    { "name": "Activities", "components": [ { "type": "ActivityManager", "Activity": [
        { "LevelIndex": 0, "m_Activity": { "ref": "Activities/Asleep" } } ] } ],
      "children": [ { "name": "Asleep", "active": false, "components": [ { "type": "Activity" } ] } ] }
  ])"));
  // Capturing starts before loading, because the first warning is given while the scene loads,
  // with the path of the component inside the scene's JSON.
  zv::LogCapture log;
  ASSERT_NE(tw.scenes().LoadSceneNow("Chain", zv::LoadSceneMode::Single), nullptr);
  EXPECT_EQ(log.Count(zv::LogLevel::Warning,
                      "scenes/Chain.scene.json: /objects/0/children/0/components/0: Activity on "
                      "Activities/Asleep, which is inactive in the scene: it never starts (an "
                      "activity switches itself off when created and waits for the "
                      "ActivityManager)"),
            1)
      << log.Dump();
  // Being switched on is what creates this activity, and on creation it switches itself off again.
  // It therefore still reads as inactive after Init, which the second warning reports.
  ActivityManager::Instance()->Init();
  EXPECT_FALSE(tw.Find("Activities/Asleep")->activeSelf());
  EXPECT_TRUE(log.Has(zv::LogLevel::Warning,
                      "ActivityManager: the activity Activities/Asleep for level 0 was switched on "
                      "but stays inactive, so it never starts"))
      << log.Dump();
}

TEST_F(ActivityManagerTest, NexActivityUnlockAdvancesTheLevelAndTheUnlockSetting) {
  // Each row gives the level and unlock setting before the call and what both and the check flag
  // should be after it. In all rows the setting rises by one when the new level is above it: from
  // level 4 with 2 unlocked the level stays 4 and the setting becomes 3, while going from 1 to 2
  // with 4 unlocked changes nothing.
  struct Case {
    int level, unlocked;
    int expectLevel;
    bool expectCheck;
    int expectUnlocked;
  };
  const Case cases[] = {
      {3, 3, 4, false, 4},  // next level unlocked
      {4, 2, 4, true, 3},   // held at the last level; the setting still climbs by one
      {4, 4, 4, true, 4},   // held, nothing to unlock
      {1, 4, 2, false, 4},  // a replayed level unlocks nothing
      {0, 0, 1, false, 1},
  };
  for (const Case& c : cases) {
    level_selection_script::level = c.level;
    // Starting from the opposite value means a row passes only if the call really writes the flag.
    ActivityManager::check = !c.expectCheck;  // always cleared first
    zv::Prefs::SetInt("Activity", c.unlocked);
    // Every row loads a fresh chain; the values set above are not part of the scene and carry over
    // into it.
    LoadChain({0});
    ActivityManager::Instance()->NexActivityUnlock();
    EXPECT_EQ(level_selection_script::level, c.expectLevel) << "from " << c.level;
    EXPECT_EQ(ActivityManager::check, c.expectCheck) << "from " << c.level;
    EXPECT_EQ(zv::Prefs::GetInt("Activity"), c.expectUnlocked) << "from " << c.level;
  }
}

TEST_F(ActivityManagerTest, CompletingOrFailingWithNoActivityRunningIsHarmless) {
  // The only entry is for level 1 and Init is never called, so there is no current activity. The
  // test passes if both calls return without crashing.
  LoadChain({1});
  ActivityManager::Instance()->CurrentActivityComplete();
  ActivityManager::Instance()->CurrentActivityfail();
  SUCCEED();
}

}  // namespace
}  // namespace game
