#include "level/EnvironmentSceneLoadManager.h"

#include <gtest/gtest.h>

#include "frontend/level_selection_script.h"
#include "level/ActivityManager.h"
#include "platform/engine/Time.h"
#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

namespace game {
namespace {

class EnvironmentSceneLoadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { level_selection_script::level = 1; }
  void TearDown() override { level_selection_script::level = 0; }

  void WriteController(bool withGameManager) {
    nlohmann::json objects = {
        {{"name", "Activities"},
         {"components",
          {{{"type", "ActivityManager"},
            {"Activity", {{{"LevelIndex", 1}, {"m_Activity", {{"ref", "Activities/Lesson"}}}}}}}}},
         {"children", {{{"name", "Lesson"}, {"components", {{{"type", "Activity"}}}}}}}}};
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
  tw.Frames(30);
  ASSERT_NE(tw.Find("Activities/Lesson"), nullptr);
  EXPECT_FALSE(tw.Find("Activities/Lesson")->activeSelf());
}

}  // namespace
}  // namespace game
