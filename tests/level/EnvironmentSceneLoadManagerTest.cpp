/*
 * Checks how an environment scene brings in the scene "Controller" beside itself, shows its Env
 * object, resumes time and starts the activity whose LevelIndex matches the current level. Each
 * test first writes the controller scene, with or without a GameManager, and then loads the
 * environment, because that load pulls the controller in. The added scene arrives over later
 * frames, so the tests poll or wait before looking at its objects.
 */
#include "level/EnvironmentSceneLoadManager.h"

#include <gtest/gtest.h>

#include "frontend/level_selection_script.h"
#include "level/Activity.h"
#include "level/ActivityManager.h"
#include "platform/engine/Time.h"
#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

namespace game {
namespace {

class EnvironmentSceneLoadManagerTest : public ::testing::Test {
 protected:
  // The level index is static and outlives the world, so it is set for each test and put back
  // after it. Index 1 selects "Lesson".
  void SetUp() override { level_selection_script::level = 1; }
  void TearDown() override { level_selection_script::level = 0; }

  void WriteController(bool withGameManager) {
    // Neither activity is authored as inactive, so where a test finds one off, the level's own
    // code has switched it off.
    nlohmann::json objects = {
        {{"name", "Activities"},
         {"components",
          {{{"type", "ActivityManager"},
            {"Activity",
             {{{"LevelIndex", 1}, {"m_Activity", {{"ref", "Activities/Lesson"}}}},
              {{"LevelIndex", 2}, {"m_Activity", {{"ref", "Activities/NextLesson"}}}}}}}}},
         {"children",
          {{{"name", "Lesson"}, {"components", {{{"type", "Activity"}}}}},
           {{"name", "NextLesson"}, {"components", {{{"type", "Activity"}}}}}}}}};
    if (withGameManager) {
      objects.push_back({{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}});
    }
    tw.content().Scene("Controller", objects);
  }
  void LoadEnvironment() {
    tw.Load(
        {{{"name", "Environment"},
          {"components", {{{"type", "EnvironmentSceneLoadManager"}, {"Env", {{"ref", "Room"}}}}}}},
         {{"name", "Room"}, {"active", false}}},
        "Classroom");
  }

  zvtest::TestWorld tw;
};

TEST_F(EnvironmentSceneLoadManagerTest, AddsTheControllerAndStartsTheCurrentLevel) {
  WriteController(true);
  zv::Time::SetTimeScale(0);  // a paused game is resumed by the load
  LoadEnvironment();
  EXPECT_TRUE(tw.Find("Room")->activeSelf());
  EXPECT_FLOAT_EQ(zv::Time::timeScale(), 1.0f);
  ASSERT_TRUE(tw.FramesUntil(
      [&] {
        // Until the controller scene has arrived the lookup gives null, so the condition checks
        // the object before asking whether it is active.
        zv::GameObject* lesson = tw.Find("Activities/Lesson");
        return lesson && lesson->activeSelf();
      },
      10));
  EXPECT_NE(tw->FindScene("Classroom"), nullptr) << "added, not replacing";
  EXPECT_NE(tw->FindScene("Controller"), nullptr);
  EXPECT_TRUE(EnvironmentSceneLoadManager::Instance()->operation->isDone());
}

TEST_F(EnvironmentSceneLoadManagerTest, WithoutAGameManagerTheActivityNeverStarts) {
  WriteController(false);
  LoadEnvironment();
  // Thirty frames are three times the limit the other tests allow for the start, so the activity
  // is not merely late. The null check after them shows that the controller scene did arrive.
  tw.Frames(30);
  ASSERT_NE(tw.Find("Activities/Lesson"), nullptr);
  EXPECT_FALSE(tw.Find("Activities/Lesson")->activeSelf());
}

// A scene added while the level runs brings more to the level; the running activity goes on.
// After a finished level has moved the level index on (as a completed activity's bindings do), a
// restart would also switch to the next level's activity in place.
TEST_F(EnvironmentSceneLoadManagerTest, ASceneAddedLaterLeavesTheRunningActivityAlone) {
  WriteController(true);
  tw.content().Scene("Extra", {{{"name", "Shelf"}}});
  LoadEnvironment();
  ASSERT_TRUE(tw.FramesUntil(
      [&] {
        zv::GameObject* lesson = tw.Find("Activities/Lesson");
        return lesson && lesson->activeSelf();
      },
      10));
  zv::Ref<Activity> running = ActivityManager::Instance()->currentActivity;
  // Index 2 belongs to "NextLesson", so a restart caused by the added scene would show as a switch
  // to that activity.
  level_selection_script::level = 2;

  EnvironmentSceneLoadManager::Instance()->LoadScene("Extra");

  ASSERT_TRUE(tw.FramesUntil([&] { return tw->FindScene("Extra") != nullptr; }, 10));
  // The extra frames give an unwanted restart time to happen before the checks.
  tw.Frames(5);
  EXPECT_NE(tw.Find("Shelf"), nullptr);
  EXPECT_TRUE(tw.Find("Activities/Lesson")->activeSelf());
  EXPECT_FALSE(tw.Find("Activities/NextLesson")->activeSelf());
  EXPECT_EQ(ActivityManager::Instance()->currentActivity, running);
}

}  // namespace
}  // namespace game
