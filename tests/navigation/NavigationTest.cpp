// Route queries on a built mesh: around obstacles, partial routes, ends off the mesh.
#include "platform/navigation/Navigation.h"

#include <gtest/gtest.h>

#include "navigation/NavFixture.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/TestWorld.h"

namespace zv {
namespace {

using zvtest::nav::Box;
using zvtest::nav::Floor;
using zvtest::nav::Pen;
using zvtest::nav::Surface;

class NavigationTest : public ::testing::Test {
 protected:
  // Takes the list by value, so the caller's objects stay as they were. The surface appended here
  // is what gives the queries a mesh to answer from: the last test leaves it out and finds no
  // route.
  void Load(nlohmann::json objects) {
    objects.push_back(Surface());
    tw.Load(objects);
    tw.Frames(1);
  }
  zvtest::TestWorld tw;
};

TEST_F(NavigationTest, ARouteAroundADeskTurnsAtItsCornersAndStaysClearOfIt) {
  // A 3 m wide desk across the straight line from start to end.
  Load({Floor(), Box("Desk", 0, 0, {3, 0.75, 0.8})});
  NavPath path;
  ASSERT_TRUE(Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // A straight route has exactly two corners, its start and its end, so a third one proves a turn.
  ASSERT_GT(path.corners.size(), 2u) << "it must turn around the desk";
  EXPECT_NEAR(path.corners.front().x, 0, 0.05f);
  EXPECT_NEAR(path.corners.front().z, -3, 0.05f);
  EXPECT_NEAR(path.corners.back().x, 0, 0.05f);
  EXPECT_NEAR(path.corners.back().z, 3, 0.05f);
  for (const glm::vec3& c : path.corners) {
    EXPECT_NEAR(c.y, 0, 0.2f) << "on the floor";
    // The desk measures 3 by 0.8 around the origin, so its sides lie at x = +-1.5 and z = +-0.4.
    // Being past either one is enough to be outside.
    const bool clear = std::abs(c.x) > 1.5f || std::abs(c.z) > 0.4f;
    EXPECT_TRUE(clear) << "corner inside the desk at " << c.x << ", " << c.z;
  }
  // The shortest way round the bare desk is two legs of 3.0 m and 0.8 m along its side, about 6.8
  // m, so 6.5 leaves some room below that.
  EXPECT_GT(path.Length(), 6.0f + 0.5f) << "longer than the straight line";
}

TEST_F(NavigationTest, AnOpenFloorGivesTheStraightLine) {
  Load({Floor()});
  NavPath path;
  ASSERT_TRUE(Navigation::CalculatePath({-4, 0, -4}, {5, 0, 3}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_EQ(path.corners.size(), 2u);
  EXPECT_NEAR(path.Length(), glm::length(glm::vec2(9, 7)), 0.05f);
}

TEST_F(NavigationTest, ATargetInsideAClosedPenGivesAPartialRouteToTheNearestReachablePoint) {
  Load({Floor(), Pen(4, 0, 2)});
  NavPath path;
  // Off the pen's centre, so that its west side is nearest.
  ASSERT_TRUE(Navigation::CalculatePath({-4, 0, 0}, {3.5f, 0, 0}, path))
      << "partial counts as found";
  // The return value is true for complete and partial routes alike, so a caller has to read the
  // status to learn whether the target was reached.
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  // The pen's west wall is at x = 2.8..3.0; the agent keeps 0.3 m from it.
  const glm::vec3 end = path.corners.back();
  // The expected end is x = 2.5. The tolerance of 0.15 still keeps it short of the wall's outer
  // face at 2.8.
  EXPECT_NEAR(end.x, 2.8f - 0.3f, 0.15f);
  EXPECT_NEAR(end.z, 0, 0.3f);
}

TEST_F(NavigationTest, AnEndOffTheMeshFindsNoRouteAndClearsThePath) {
  Load({Floor()});
  struct Case {
    const char* what;
    glm::vec3 from, to;
  };
  for (const Case& c : {Case{"start far outside", {30, 0, 0}, {0, 0, 0}},
                        Case{"start high above", {0, 5, 0}, {1, 0, 1}},
                        Case{"end far outside", {0, 0, 0}, {0, 0, -40}}}) {
    NavPath path;
    // Stale contents from an earlier query, so that the checks below prove the failed call resets
    // the path and does not merely leave it alone.
    path.corners = {{1, 2, 3}};
    path.status = NavPathStatus::Complete;
    EXPECT_FALSE(Navigation::CalculatePath(c.from, c.to, path)) << c.what;
    EXPECT_EQ(path.status, NavPathStatus::Invalid) << c.what;
    EXPECT_TRUE(path.corners.empty()) << c.what;
  }
}

TEST_F(NavigationTest, SamplePositionSnapsNearPointsOntoTheFloor) {
  Load({Floor(), Box("Crate", 0, 0, {1, 1, 1})});
  const auto near = Navigation::SamplePosition({3, 0.5f, 3});
  ASSERT_TRUE(near.has_value());
  // The point floats half a metre above the floor, and the snap must move it straight down without
  // shifting it sideways.
  EXPECT_NEAR(near->x, 3, 1e-3f);
  EXPECT_NEAR(near->y, 0, 0.2f);
  // Inside the crate the nearest walkable point is beside it, 0.3 m out from its side.
  const auto inside = Navigation::SamplePosition({0.3f, 0.0f, 0});
  ASSERT_TRUE(inside.has_value());
  // The crate's side is at 0.5 and the agent's distance adds 0.3, which makes 0.8; with 0.1 of
  // tolerance the bound is 0.7.
  EXPECT_GE(inside->x, 0.5f + 0.3f - 0.1f);
  EXPECT_FALSE(Navigation::SamplePosition({0, 0, 15}).has_value());
}

// Sets up its world by hand, because the fixture's Load would add the surface. A floor alone gives
// no mesh, and the queries must then fail quietly.
TEST(NavigationNoMeshTest, WithoutASurfaceEveryQueryAnswersNoRoute) {
  zvtest::TestWorld tw;
  tw.Load(nlohmann::json::array({Floor()}));
  tw.Frames(1);
  NavPath path;
  EXPECT_FALSE(Navigation::CalculatePath({0, 0, 0}, {1, 0, 1}, path));
  EXPECT_EQ(path.status, NavPathStatus::Invalid);
  EXPECT_FALSE(Navigation::SamplePosition({0, 0, 0}).has_value());
}

}  // namespace
}  // namespace zv
