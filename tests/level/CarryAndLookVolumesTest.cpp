// LookAtTrigger and MakeChildEvent: a looker turns about the vertical axis only, once, at entry;
// a carrying volume takes the body along and lets it go at the top of the scene.

#include <gtest/gtest.h>

#include "level/LookAtTrigger.h"
#include "level/MakeChildEvent.h"
#include "level/VolumeFixture.h"
#include "support/Journal.h"

namespace game {
namespace {

using zvtest::Journal;

TEST(LookAtTriggerTest, LookersTurnTowardTheBodyAboutTheVerticalAxisOnceAtEntry) {
  zvtest::TestWorld tw;
  test::WriteBeep(tw);
  tw.Load(
      test::VolumeLevel({{{"type", "LookAtTrigger"},
                          {"Looker", {{{"ref", "Kid"}}}},
                          {"OnVolumeEnterEvent", test::Ping("StartLog")}}},
                        {{{"name", "Kid"}, {"position", {0, 0, 8}}, {"rotation", {0, 180, 0}}}}));
  tw.Frames(2);
  Journal::Clear();
  test::Walk(tw, "Teacher", 0.8f);  // to the volume's +x side, and a little below is ignored
  EXPECT_EQ(Journal::Matching("StartLog.Ping").size(), 1u);
  const glm::vec3 e = tw.Find("Kid")->transform()->eulerAngles();
  EXPECT_NEAR(e.y, 90.0f, 0.5f);  // facing +x, from the volume's own position
  EXPECT_NEAR(e.x, 0.0f, 1e-3);
  EXPECT_NEAR(e.z, 0.0f, 1e-3);
  test::Walk(tw, "Teacher", -0.8f);  // moving inside turns nobody
  EXPECT_NEAR(tw.Find("Kid")->transform()->eulerAngles().y, 90.0f, 0.5f);
}

TEST(MakeChildEventTest, TheBodyRidesWithTheVolumeUntilItWalksOut) {
  zvtest::TestWorld tw;
  test::WriteBeep(tw);
  tw.Load(test::VolumeLevel({{{"type", "MakeChildEvent"},
                              {"OnVolumeEnterEvent", test::Ping("StartLog")},
                              {"OnVolumeExitEvent", test::Ping("EndLog")}}}));
  tw.Frames(2);
  test::Walk(tw, "Teacher", 0.5f);
  zv::Transform* teacher = tw.Find("Volume/Teacher")->transform();
  ASSERT_NE(teacher, nullptr);
  EXPECT_NEAR(teacher->position().x, 0.5f, 1e-4);  // the world pose is kept
  tw.Find("Volume")->transform()->SetPosition({0, 0, 3});
  EXPECT_NEAR(teacher->position().z, 3.0f, 1e-4);
  teacher->SetPosition({9, 0, 3});
  tw.Frames(2);
  EXPECT_EQ(teacher->parent(), nullptr);
  EXPECT_NEAR(teacher->position().x, 9.0f, 1e-4);
  EXPECT_EQ(Journal::Matching("StartLog.Ping").size(), 1u);
  EXPECT_EQ(Journal::Matching("EndLog.Ping").size(), 1u);
}

}  // namespace
}  // namespace game
