// Where the head looks: from the object's forward towards the target (or the look position), seen
// from the head bone, by the clamped weight.

#include "platform/ik/LookAtIK.h"

#include <cmath>

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

using nlohmann::json;
using zv::LookAtIK;
using zvtest::TestWorld;

// A student at the origin facing +z with a head bone at (0, 1.5, 0), and a board to its right at
// head height.
json Student(const json& lookAt) {
  json ik = {{"type", "LookAtIK"}};
  ik.update(lookAt);
  json objects = json::parse(R"([
    { "name": "Student", "children": [ { "name": "Head", "position": [0, 1.5, 0] } ] },
    { "name": "Board", "position": [4, 1.5, 0] }
  ])");
  objects[0]["components"] = json::array({ik});
  return objects;
}

// The angle in degrees from +z towards +x of a direction in the horizontal plane.
float Heading(const glm::vec3& d) {
  return glm::degrees(std::atan2(d.x, d.z));
}

TEST(LookAtIK, TheHeadTurnsTowardsTheTargetByTheClampedWeight) {
  const struct {
    float weight;
    float heading;
  } cases[] = {{0.0f, 0.0f}, {0.5f, 45.0f}, {1.0f, 90.0f}, {2.0f, 90.0f}, {-1.0f, 0.0f}};
  for (const auto& c : cases) {
    TestWorld tw;
    tw.Load(Student({{"weight", c.weight}, {"target", {{"ref", "Board"}}}}));
    tw.Frames(1);
    const glm::vec3 d = tw.Get<LookAtIK>("Student")->solvedLookDirection();
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
    EXPECT_NEAR(d.y, 0.0f, 1e-5f) << "seen from the head, the board is level";
    EXPECT_NEAR(Heading(d), c.heading, 1e-3f) << "weight " << c.weight;
  }
}

TEST(LookAtIK, WithoutATargetItLooksAtTheLookPosition) {
  TestWorld tw;
  tw.Load(Student({{"weight", 1.0f}, {"lookAtPosition", {0, 1.5, -3}}}));
  tw.Frames(1);
  auto* ik = tw.Get<LookAtIK>("Student");
  EXPECT_NEAR(Heading(ik->solvedLookDirection()), 180.0f, 1e-3f) << "straight behind";

  // A look point at the head itself gives no direction: the head keeps facing forward.
  ik->lookAtPosition = {0.0f, 1.5f, 0.0f};
  tw.Frames(1);
  EXPECT_NEAR(glm::distance(ik->solvedLookDirection(), glm::vec3(0, 0, 1)), 0.0f, 1e-6f);

  // Setting a target overrides the position; the turn follows the body's own heading.
  ik->target = tw.Find("Board")->transform();
  tw.Find("Student")->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
  ik->weight = 0.5f;
  tw.Frames(1);
  EXPECT_NEAR(Heading(ik->solvedLookDirection()), 90.0f, 1e-3f) << "already facing the board";
}

}  // namespace
