// Agents on the crowd: walking to a destination and stopping, partial and impossible
// destinations, following their object, warping, and avoiding one another.
#include "platform/navigation/NavAgent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "navigation/NavFixture.h"
#include "support/TestWorld.h"

namespace zv {
namespace {

using zvtest::nav::Box;
using zvtest::nav::Floor;
using zvtest::nav::Pen;
using zvtest::nav::Surface;

// `fields` overrides the defaults or adds to them. The radius equals the surface's agentRadius, so
// the mesh leaves just enough room beside obstacles for this agent.
nlohmann::json Walker(const std::string& name, float x, float z,
                      const nlohmann::json& fields = nlohmann::json::object()) {
  nlohmann::json agent = {{"type", "NavAgent"}, {"radius", 0.3}, {"speed", 2}};
  agent.update(fields);
  return {{"name", name}, {"position", {x, 0, z}}, {"components", {agent}}};
}

class NavAgentTest : public ::testing::Test {
 protected:
  // The list is taken by value and completed with the floor and its surface, so tests name only
  // what stands on them. The two frames let the mesh be built and the agents join it before a test
  // gives orders.
  void Load(nlohmann::json objects) {
    objects.push_back(Floor());
    objects.push_back(Surface());
    tw.Load(objects);
    tw.Frames(2);
  }
  NavAgent& Agent(const std::string& name = "Walker") { return *tw.Get<NavAgent>(name); }
  // The object's position, which can differ from the agent's own nextPosition when updatePosition
  // is off.
  glm::vec3 At(const std::string& name = "Walker") {
    return tw.Find(name)->transform()->position();
  }
  // Distance on the ground only, so small height differences between mesh and floor do not count.
  float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
  }

  zvtest::TestWorld tw;
};

TEST_F(NavAgentTest, WalksAroundTheDeskAndStopsAtItsStoppingDistance) {
  // The desk spans x = -1.5 to 1.5 across the straight line from z = -3 to 3, so walking straight
  // on is impossible.
  Load({Box("Desk", 0, 0, {3, 0.75, 0.8}), Walker("Walker", 0, -3, {{"stoppingDistance", 1}})});
  NavAgent& a = Agent();
  EXPECT_TRUE(a.isOnNavMesh());
  ASSERT_TRUE(a.SetDestination({0, 0, 3}));
  EXPECT_TRUE(a.pathPending()) << "planned at the next step";
  tw.Frames(2);
  EXPECT_FALSE(a.pathPending());
  EXPECT_TRUE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
  // The straight line is 6 m; round a desk corner with 0.3 m clearance it is about 7.2 m, so 6.5
  // tells the two apart.
  EXPECT_GT(a.remainingDistance(), 6.5f) << "measured along the way round the desk";
  EXPECT_GT(glm::length(a.desiredVelocity()), 0.5f);

  ASSERT_TRUE(tw.FramesUntil([&] { return a.remainingDistance() <= 1.0f; }, 60 * 10));
  // Reaching the stopping distance is not yet standing still; the extra second lets her come to
  // rest before the exact zero checks.
  tw.Seconds(1);
  EXPECT_EQ(glm::dot(a.velocity(), a.velocity()), 0.0f) << "stands exactly still";
  EXPECT_EQ(glm::length(a.desiredVelocity()), 0.0f);
  EXPECT_NEAR(Flat(At(), {0, 0, 3}), 1.0f, 0.2f);
  EXPECT_TRUE(a.hasPath()) << "it keeps its route";
  EXPECT_GT(At().z, 1.0f) << "on the far side of the desk";
}

// A level whose only walker starts switched off: the crowd stands idle until she is switched
// on, then plans, measures and walks her as any other.
TEST_F(NavAgentTest, AWalkerSwitchedOnLateIsPlannedAndWalkedAsAnyOther) {
  nlohmann::json walker = Walker("Walker", 0, -3, {{"stoppingDistance", 0.5}});
  walker["active"] = false;
  Load({Box("Desk", 0, 0, {3, 0.75, 0.8}), walker});
  // The crowd is stepped for a second with nobody in it, the state from which the late walker has
  // to be picked up.
  tw.Seconds(1);
  tw.Find("Walker")->SetActive(true);
  NavAgent& a = Agent();
  ASSERT_TRUE(a.SetDestination({0, 0, 3}));
  tw.Frames(3);
  EXPECT_FALSE(a.pathPending());
  EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
  EXPECT_GT(a.remainingDistance(), 6.5f) << "measured along the way round the desk";
  ASSERT_TRUE(tw.FramesUntil([&] { return a.remainingDistance() <= 0.5f; }, 60 * 10));
  EXPECT_GT(At().z, 1.0f) << "on the far side of the desk";
}

TEST_F(NavAgentTest, TheObjectFollowsTheAgentButKeepsItsHeadingUnlessAskedToTurn) {
  // The three lanes lie 2 m apart, so the walkers do not push one another off their line.
  Load({Walker("Walker", -3, 0), Walker("Turner", -3, 2, {{"updateRotation", true}}),
        Walker("Ghost", -3, -2, {{"updatePosition", false}})});
  for (const char* name : {"Walker", "Turner", "Ghost"}) {
    // Each destination keeps the walker's own z, so the way leads straight along +x, a heading of
    // 90 degrees.
    Agent(name).SetDestination({3, 0, At(name).z});
  }
  tw.Seconds(1);
  // At 2 m/s a second covers 2 m at most; asking for 1 m leaves room for speeding up.
  EXPECT_GT(At("Walker").x, -2.0f);
  EXPECT_NEAR(tw.Find("Walker")->transform()->eulerAngles().y, 0.0f, 1e-3f);
  EXPECT_NEAR(tw.Find("Turner")->transform()->eulerAngles().y, 90.0f, 15.0f) << "faces +x";
  EXPECT_FLOAT_EQ(At("Ghost").x, -3.0f) << "the object stays";
  EXPECT_GT(Agent("Ghost").nextPosition().x, -2.0f) << "the agent walks on";
}

TEST_F(NavAgentTest, ATargetInsideAPenIsReachedOnlyPartially) {
  // The target is nearest the pen's west wall (x = 1.8..2.0).
  Load({Pen(3, 0, 2), Walker("Walker", -3, 0)});
  NavAgent& a = Agent();
  // Accepted although it cannot be reached, because the point itself lies on the mesh inside the
  // pen; the status tells of the gap.
  ASSERT_TRUE(a.SetDestination({2.5f, 0, 0}));
  tw.Seconds(6);
  EXPECT_EQ(a.pathStatus(), NavPathStatus::Partial);
  // With a radius of 0.3 the walker's centre should end near x = 1.5, in the middle of these two
  // limits.
  EXPECT_LT(At().x, 1.8f) << "outside the pen's west wall";
  EXPECT_GT(At().x, 1.2f) << "pressed up to it";
  EXPECT_LT(std::abs(At().z), 0.3f);
}

TEST_F(NavAgentTest, ADestinationOffTheMeshGivesNoRoute) {
  Load({Walker("Walker", 0, 0)});
  NavAgent& a = Agent();
  // The floor ends at z = 10, so this point is 30 m beyond it.
  EXPECT_FALSE(a.SetDestination({0, 0, 40}));
  tw.Frames(3);
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), NavPathStatus::Invalid);
  // Infinity rather than 0, so a test such as remainingDistance <= stoppingDistance does not take
  // a missing route for an arrival.
  EXPECT_TRUE(std::isinf(a.remainingDistance()));
  EXPECT_EQ(Flat(At(), {0, 0, 0}), 0.0f) << "it stays where it is";
}

TEST_F(NavAgentTest, AnAgentMovedByHandFollowsItsObjectAndWarpJumpsAtOnce) {
  Load({Walker("Walker", 0, 0)});
  NavAgent& a = Agent();
  // Here the object leads and the agent follows, the reverse of walking.
  tw.Find("Walker")->transform()->SetPosition({0.3f, 0, 0.2f});
  tw.Frames(2);
  EXPECT_NEAR(a.nextPosition().x, 0.3f, 1e-3f);
  EXPECT_NEAR(a.nextPosition().z, 0.2f, 1e-3f);

  EXPECT_TRUE(a.Warp({5, 0.3f, 5}));
  EXPECT_NEAR(At().x, 5, 1e-3f);
  EXPECT_NEAR(At().y, 0, 0.2f) << "put on the mesh";
  EXPECT_TRUE(a.isOnNavMesh());
  // A refused warp must leave the object where the last good one put it.
  EXPECT_FALSE(a.Warp({50, 0, 0})) << "off the mesh";
  EXPECT_NEAR(At().x, 5, 1e-3f) << "nothing moved";
}

TEST_F(NavAgentTest, AnAgentOffTheMeshSaysSoAndJoinsWhenPutBackOnIt) {
  Load({Walker("Walker", 0, 30)});
  NavAgent& a = Agent();
  EXPECT_FALSE(a.isOnNavMesh());
  // Asked for while the agent is off the mesh; the request is kept and planned once it joins.
  a.SetDestination({0, 0, 0});
  tw.Frames(3);
  EXPECT_FALSE(a.hasPath());
  tw.Find("Walker")->transform()->SetPosition({0, 0, 5});
  tw.Frames(3);
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_TRUE(a.hasPath()) << "its destination kept";
}

TEST_F(NavAgentTest, StoppedAgentsKeepTheirRouteAndStand) {
  Load({Walker("Walker", -3, 0)});
  NavAgent& a = Agent();
  a.SetDestination({3, 0, 0});
  tw.Seconds(0.5);
  a.isStopped = true;
  // Gives the agent time to brake, so that the position held below can be compared exactly.
  tw.Seconds(1);
  const glm::vec3 held = At();
  tw.Seconds(0.5);
  EXPECT_EQ(At(), held);
  EXPECT_TRUE(a.hasPath());
  a.isStopped = false;
  tw.Seconds(0.5);
  EXPECT_GT(At().x, held.x + 0.3f);
}

TEST_F(NavAgentTest, AMovingDestinationFarAwayKeepsTheRouteAndItsStatusSteady) {
  // A field of pillars cuts the floor into many polygons: the route across it is too long for
  // the crowd's first quick search and is planned over several steps.
  nlohmann::json objects = nlohmann::json::array();
  // Pillars 1.5 m apart run from -8.25 to 8.25 on both axes. Each gap is 1.2 m wide, which leaves
  // 0.6 m for the centre of an agent of radius 0.3, so the way through stays open. Both the start
  // and the destination lie outside the grid.
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      objects.push_back(Box("Pillar" + std::to_string(i) + "_" + std::to_string(j),
                            -8.25f + 1.5f * static_cast<float>(i),
                            -8.25f + 1.5f * static_cast<float>(j), {0.3, 1, 0.3}));
    }
  }
  objects.push_back(Walker("Walker", -9, -9));
  Load(objects);
  NavAgent& a = Agent();
  ASSERT_TRUE(a.SetDestination({9, 0, 9}));
  // The first plan has to be complete before the destination starts to move, or its own wait would
  // count below.
  ASSERT_TRUE(tw.FramesUntil([&] { return a.hasPath() && !a.pathPending(); }, 60));

  // The destination creeps along, across one polygon's edge after another, as a walking teacher
  // would, and is asked for again every step.
  int longestWait = 0;
  int waiting = 0;
  for (int f = 0; f < 60 * 8; ++f) {
    // The target slides from x = 9 to about 4.2 over the 480 frames.
    const glm::vec3 to{9.0f - 0.01f * static_cast<float>(f), 0, 9.0f};
    a.SetDestination(to);
    tw.Frames(1);
    // Checked in every frame, because a replan must never drop the old route or change its status,
    // even briefly.
    ASSERT_TRUE(a.hasPath()) << "frame " << f;
    ASSERT_EQ(a.pathStatus(), NavPathStatus::Complete) << "frame " << f;
    // Counts frames in a row with a plan pending; one finished plan sets it back to zero.
    waiting = a.pathPending() ? waiting + 1 : 0;
    longestWait = std::max(longestWait, waiting);
  }
  EXPECT_LT(longestWait, 10) << "each new plan finishes instead of starting over";
  // The start is 25.5 m from the first destination and still about 22 m from the last one, so less
  // than 20 needs actual walking.
  EXPECT_LT(Flat(a.destination(), At()), 20.0f) << "it walked on meanwhile";
}

TEST_F(NavAgentTest, TwoAgentsWalkingHeadOnPassEachOther) {
  Load({Walker("Left", -4, 0), Walker("Right", 4, 0)});
  Agent("Left").SetDestination({4, 0, 0});
  Agent("Right").SetDestination({-4, 0, 0});
  // Larger than any distance on the 20 m floor, so the first frame replaces it.
  float closest = 100;
  // The 8 m take about 4 seconds at full speed; twice that leaves time to step aside.
  for (int i = 0; i < 60 * 8; ++i) {
    tw.Frames(1);
    closest = std::min(closest, Flat(At("Left"), At("Right")));
  }
  // Touching bodies would be 0.6 m apart, so a slight overlap while passing is accepted, but
  // walking through each other is not.
  EXPECT_GT(closest, 0.45f) << "they keep apart (radii 0.3 each)";
  EXPECT_GT(At("Left").x, 3.0f);
  EXPECT_LT(At("Right").x, -3.0f);
}

}  // namespace
}  // namespace zv
