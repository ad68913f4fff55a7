// Seated students' idle poses: a pose from 1 to 12 set in the scene is kept, anything else is
// drawn at random from 1 to 11.

#include "classroom/poses.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/animation/Animator.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// A class of students, all with the same pose set in the scene; a fresh world for each class.
class Classroom {
 public:
  Classroom(int pose, int count) {
    tw.content().Asset("seat.controller.json", nlohmann::json::parse(R"({
      "type": "AnimatorController", "parameters": [ { "name": "pose", "kind": "int" } ],
      "default": "Idle", "states": [ { "name": "Idle", "length": 1, "loop": true } ] })"));
    nlohmann::json level = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
      level.push_back(
          {{"name", "Kid" + std::to_string(i)},
           {"components",
            {{{"type", "Animator"}, {"controller", {{"asset", "seat.controller.json"}}}},
             {{"type", "poses"}, {"pose", pose}}}}});
    }
    tw.Load(level);
    tw.Frames(1);
  }
  [[nodiscard]] int Pose(int i) const {
    return tw.Get<zv::Animator>("Kid" + std::to_string(i))->GetInteger("pose");
  }

  zvtest::TestWorld tw;
};

TEST(PosesTest, APoseSetInTheSceneIsKept) {
  for (int pose : {1, 7, 12}) {
    Classroom c(pose, 1);
    EXPECT_EQ(c.Pose(0), pose);
    EXPECT_EQ(c.tw.Get<poses>("Kid0")->pose, pose);
  }
}

TEST(PosesTest, OutOfRangeValuesDrawFromOneToElevenNeverTwelve) {
  for (int pose : {0, -1, 13}) {
    const int count = 300;
    Classroom c(pose, count);
    std::set<int> drawn;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(c.tw.Get<poses>("Kid" + std::to_string(i))->pose, c.Pose(i));
      drawn.insert(c.Pose(i));
    }
    EXPECT_EQ(*drawn.begin(), 1) << "from " << pose;
    EXPECT_EQ(*drawn.rbegin(), 11) << "from " << pose;
    EXPECT_EQ(drawn.size(), 11U) << "from " << pose;
  }
}

TEST(PosesTest, ThePoseIsTakenOnceWhenTheStudentFirstAppears) {
  Classroom c(5, 1);
  poses& p = *c.tw.Get<poses>("Kid0");
  p.pose = 0;  // a second draw would replace it
  c.tw.Find("Kid0")->SetActive(false);
  c.tw.Frames(1);
  c.tw.Find("Kid0")->SetActive(true);
  c.tw.Frames(1);
  EXPECT_EQ(p.pose, 0);
}

}  // namespace
}  // namespace game
