// Rotate: spins about the world vertical axis at 100 degrees per second of game time, from the
// object's own starting angle.

#include "level/Rotate.h"

#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "support/TestWorld.h"

namespace game {
namespace {

TEST(RotateTest, SpinsAHundredDegreesPerSecondOfGameTime) {
  zvtest::TestWorld tw;
  tw.Load({{{"name", "Globe"}, {"rotation", {10, 20, 0}}, {"components", {{{"type", "Rotate"}}}}}});
  tw.Frames(1);  // Start takes the angle, and the first frame's spin follows
  const float start = tw.Get<Rotate>("Globe")->angle.y;
  EXPECT_NEAR(start, 20.0f + 100.0f / 60.0f, 1e-3);
  tw.Frames(30);
  EXPECT_NEAR(tw.Get<Rotate>("Globe")->angle.y, start + 50.0f, 0.01f);
  EXPECT_NEAR(tw.Find("Globe")->transform()->eulerAngles().x, 10.0f, 1e-3);
  zv::Time::SetTimeScale(0.0f);
  tw.Frames(30);
  EXPECT_NEAR(tw.Get<Rotate>("Globe")->angle.y, start + 50.0f, 0.01f);
  zv::Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace game
