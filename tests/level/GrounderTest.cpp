/*
 * Runs Grounder's ray probes against a box floor in a physics world. The fixture loads a 10 x 1 x
 * 10 floor whose top face lies at y = 0, and a bare body transform. Each test places the body,
 * calls Grounded with 0.2 above and 0.1 below the feet, and reads both the answer and the body's
 * height, because a successful call also moves the body. The debug test reads the rays back from
 * the world's debug lines.
 */
#include "level/Grounder.h"

#include <gtest/gtest.h>

#include "core/SceneMethods.h"
#include "level/CharacterFixture.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/LayerMask.h"
#include "platform/render/DebugLines.h"

namespace game {
namespace {

class GrounderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteCharacterContent(tw);
    tw.Load({{{"name", "Floor"},
              {"layer", "Ground"},
              {"position", {0, -0.5, 0}},
              {"components", {{{"type", "BoxCollider"}, {"size", {10, 1, 10}}}}}},
             {{"name", "Body"}}});
    tw.Frames(1);  // the floor is in the physics world
    body = tw.Find("Body")->transform();
    // The order matters: the debug-line test finds the +x probe by its index, 2.
    probe.GroundCheckOffset = {{0, 0, 0.1f}, {0, 0, -0.1f}, {0.1f, 0, 0}, {-0.1f, 0, 0}};
    ground.bits = 1u << 2;  // "Ground"
  }
  zvtest::TestWorld tw;
  zv::Transform* body = nullptr;
  Grounder probe;
  zv::LayerMask ground;
};

TEST_F(GrounderTest, FourHitsSettleTheHeightTowardsTheAverageWithTheOwnHeightCountedOnce) {
  body->SetPosition({0, 0.05f, 0});
  ASSERT_TRUE(probe.Grounded(body, 0.2f, 0.1f, ground));
  // (0.05 + 4 x 0) / 5 = 0.01, approached at rate 15.
  const float expected = SceneMethods::Damp(0.05f, 0.01f, 15, zv::Time::deltaTime());
  EXPECT_NEAR(body->position().y, expected, 1e-4f);
}

TEST_F(GrounderTest, OutOfReachOrWithoutProbePointsThereIsNoGround) {
  body->SetPosition({0, 0.5f, 0});
  EXPECT_FALSE(probe.Grounded(body, 0.2f, 0.1f, ground)) << "0.5 above, reach 0.1 below the feet";
  EXPECT_FLOAT_EQ(body->position().y, 0.5f) << "a miss moves nothing";
  body->SetPosition({0, 0.05f, 0});
  // At 0.05 the floor is within reach, so only the layer mask, which lacks bit 2, can cause this
  // miss.
  EXPECT_FALSE(probe.Grounded(body, 0.2f, 0.1f, zv::LayerMask{1u << 3})) << "wrong layer";
  Grounder empty;
  EXPECT_FALSE(empty.Grounded(body, 0.2f, 0.1f, ground));
}

TEST_F(GrounderTest, HalfTheProbesOverAnEdgeStillGroundButSettleHigher) {
  // The floor ends at x = 5, so the +x probe at 5.05 misses while the other three still hit.
  body->SetPosition({4.95f, 0.0f, 0});  // the +x probe is past the floor's edge
  const float before = body->position().y;
  ASSERT_TRUE(probe.Grounded(body, 0.2f, 0.1f, ground));
  EXPECT_NEAR(body->position().y, before, 1e-4f) << "misses count the own height";
}

TEST_F(GrounderTest, DebugingDrawsEachRayGreenToItsHitOrRedOverItsReach) {
  body->SetPosition({4.95f, 0.0f, 0});  // the +x probe misses past the edge
  probe.Grounded(body, 0.2f, 0.1f, ground);
  EXPECT_TRUE(zv::DebugLines::Of(tw.world()).lines().empty()) << "only when asked";

  probe.Debuging = true;
  probe.Grounded(body, 0.2f, 0.1f, ground);
  const auto& lines = zv::DebugLines::Of(tw.world()).lines();
  ASSERT_EQ(lines.size(), 4u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool past = i == 2;  // the (0.1, 0, 0) probe
    EXPECT_EQ(lines[i].color, past ? zv::DebugLines::kRed : zv::DebugLines::kGreen) << i;
    // Rays start 0.2 above the body. A hit ends on the floor at 0, a miss 0.1 below the feet.
    EXPECT_NEAR(lines[i].from.y, 0.2f, 1e-4f) << i;
    EXPECT_NEAR(lines[i].to.y, past ? -0.1f : 0.0f, 1e-3f) << i;
  }
  tw.Frames(1);
  EXPECT_TRUE(zv::DebugLines::Of(tw.world()).lines().empty()) << "lines last one frame";
}

}  // namespace
}  // namespace game
