// Building the mesh: which colliders count, when it is built, and meshes that cannot be built.
#include "platform/navigation/NavSurface.h"

#include <gtest/gtest.h>

#include "navigation/NavFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavTileCache.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

namespace zv {
namespace {

using zvtest::nav::Box;
using zvtest::nav::Floor;
using zvtest::nav::Surface;

// Returns a count rather than yes or no, so a test can demand exactly one error and notice one
// that repeats.
int ErrorsNaming(const LogCapture& log, const std::string& text) {
  int n = 0;
  for (const LogEntry& e : log.Entries()) {
    if (e.level == LogLevel::Error && e.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

// The wall spans x = -3 to 3 on a 20 m floor, so there is a way round it and a path is found in
// all four cases; only its shape differs.
TEST(NavSurfaceTest, OnlyStaticSolidCollidersOfItsLayersShapeTheMesh) {
  // The same wall across the way, four times: only the one on a layer of the surface that is
  // static and solid blocks the straight line.
  struct Case {
    const char* what;
    nlohmann::json wall;
    bool blocks;
  };
  nlohmann::json onProps = Box("Wall", 0, 0, {6, 1, 0.4}, "Props");
  nlohmann::json trigger = Box("Wall", 0, 0, {6, 1, 0.4});
  // Index 0 is the BoxCollider, the only component that Box creates.
  trigger["components"][0]["isTrigger"] = true;
  nlohmann::json moving = Box("Wall", 0, 0, {6, 1, 0.4});
  // Even a kinematic body makes the wall a moving object, and those are left out of the mesh.
  moving["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}});
  for (const Case& c : {Case{"static on Default", Box("Wall", 0, 0, {6, 1, 0.4}), true},
                        Case{"on a layer it does not walk", onProps, false},
                        Case{"a trigger", trigger, false}, Case{"on a rigidbody", moving, false}}) {
    zvtest::TestWorld tw;
    // The floor names no layer and still counts as Default; otherwise there would be nothing to
    // walk on.
    tw.Load({Floor(), c.wall, Surface({{"layers", {"Default"}}})});
    tw.Frames(1);
    NavPath path;
    ASSERT_TRUE(Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, path)) << c.what;
    // A clear way has exactly two corners, the start and the end. Each obstacle walked round adds
    // at least one more.
    EXPECT_EQ(path.corners.size() > 2, c.blocks) << c.what;
  }
}

TEST(NavSurfaceTest, SpheresCapsulesAndMeshesAreObstaclesToo) {
  // Each shape stands at the origin, on the straight line between the two query points, so
  // ignoring it would give a path of two corners.
  for (const nlohmann::json& shape :
       {nlohmann::json{{"type", "SphereCollider"}, {"radius", 1.0}},
        nlohmann::json{{"type", "CapsuleCollider"}, {"radius", 1.0}, {"height", 3.0}},
        nlohmann::json{{"type", "MeshCollider"}, {"mesh", "cylinder"}}}) {
    zvtest::TestWorld tw;
    nlohmann::json post = {
        {"name", "Post"}, {"position", {0, 1, 0}}, {"scale", {2, 1, 2}}, {"components", {shape}}};
    tw.Load({Floor(), post, Surface()});
    tw.Frames(1);
    NavPath path;
    ASSERT_TRUE(Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, path)) << shape.dump();
    EXPECT_GT(path.corners.size(), 2u) << shape.dump();
  }
}

TEST(NavSurfaceTest, ARoomSwitchedOnAtStartUpIsInTheMesh) {
  zvtest::TestWorld tw;
  // Floor, desk and surface are all children of the inactive room, so they appear together and the
  // surface must find colliders switched on in the same step as itself.
  nlohmann::json room = {{"name", "Room"},
                         {"active", false},
                         {"children", {Floor(), Box("Desk", 0, 0, {3, 0.75, 0.8}), Surface()}}};
  tw.Load(nlohmann::json::array({room}));
  tw.Frames(1);
  // No frame is run before the query: the mesh has to be there as soon as the room is on.
  tw.Find("Room")->SetActive(true);
  NavPath path;
  ASSERT_TRUE(Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, path));
  EXPECT_GT(path.corners.size(), 2u);
  auto* surface = tw.Get<NavSurface>("Room/Navigation");
  EXPECT_TRUE(surface->isBuilt());
  EXPECT_GT(surface->polygonCount(), 0);

  // Switched off, the surface takes its mesh with it.
  tw.Find("Room")->SetActive(false);
  // The colliders go with the surface here, and the query fails at once, again without a frame in
  // between.
  EXPECT_FALSE(Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, path));
}

TEST(NavSurfaceTest, RebuildSeesCollidersMovedSince) {
  zvtest::TestWorld tw;
  tw.Load({Floor(), Box("Desk", 0, 0, {3, 0.75, 0.8}), Surface()});
  tw.Frames(1);
  // The y of 0.375 is half the desk's height, which keeps it standing on the floor; at (6, 6) it
  // is clear of the line from z = -3 to 3.
  tw.Find("Desk")->transform()->SetPosition({6, 0.375f, 6});
  NavPath path;
  ASSERT_TRUE(Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, path));
  EXPECT_GT(path.corners.size(), 2u) << "built once: the old desk still stands in the way";
  // Moving a collider does not touch a mesh already built. Only this call reads the colliders
  // again, after which the path is straight.
  tw.Get<NavSurface>("Navigation")->Rebuild();
  ASSERT_TRUE(Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, path));
  EXPECT_EQ(path.corners.size(), 2u);
}

TEST(NavSurfaceTest, ALevelStartedAgainOnTheSameCollidersGetsTheSameMeshBack) {
  // Each world is a fresh start of a level; a kept tile may only stand in for exactly the same
  // colliders and walker, so a moved desk or another agent size is built anew.
  NavMeshBuilder::ForgetBuilt();
  // `newTile` says whether this start has to add a tile to the cache or find one already there.
  struct Start {
    const char* what;
    nlohmann::json objects;
    bool newTile;
  };
  const nlohmann::json desk = Box("Desk", 0, 0, {3, 0.75, 0.8});
  // The order matters, as each row relies on the tiles kept by those before it. The last row also
  // shows that building two other variants did not push out the first tile.
  const Start starts[] = {
      {"first start", {Floor(), desk, Surface()}, true},
      {"the same level again", {Floor(), desk, Surface()}, false},
      {"the desk moved", {Floor(), Box("Desk", 6, 6, {3, 0.75, 0.8}), Surface()}, true},
      {"a wider walker", {Floor(), desk, Surface({{"agentRadius", 0.31}})}, true},
      {"the first level once more", {Floor(), desk, Surface()}, false},
  };
  std::vector<glm::vec3> firstCorners;
  std::vector<glm::vec3> firstTriangles;
  for (const Start& s : starts) {
    SCOPED_TRACE(s.what);
    // Taken before the world is loaded, so the difference below is what this start alone added.
    const std::size_t kept = NavTileCache::Process().size();
    zvtest::TestWorld tw;
    tw.Load(s.objects);
    tw.Frames(1);
    NavPath path;
    ASSERT_TRUE(Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, path));
    EXPECT_EQ(NavTileCache::Process().size(), kept + (s.newTile ? 1 : 0));
    const std::vector<glm::vec3> triangles = NavigationSystem::Of(tw.world()).mesh()->Triangles();
    // The first row supplies the reference for all later ones, so it has to be one where the desk
    // bends the path.
    if (firstCorners.empty()) {
      firstCorners = path.corners;
      firstTriangles = triangles;
      EXPECT_GT(path.corners.size(), 2u) << "the desk stands in the way";
    } else if (!s.newTile) {
      // Compared exactly, without a tolerance: a tile from the cache has to give the very same
      // mesh and path.
      EXPECT_EQ(path.corners, firstCorners);
      EXPECT_EQ(triangles, firstTriangles);
    } else {
      // Even 0.31 instead of 0.3 for the radius has to show in the triangles, or a tile for the
      // wrong walker was used.
      EXPECT_NE(triangles, firstTriangles);
    }
  }
}

TEST(NavSurfaceTest, AMeshThatCannotBeBuiltIsOneErrorNamingTheSurfaceAndQueriesFindNothing) {
  struct Case {
    const char* what;
    nlohmann::json objects;
    std::string reason;
  };
  // The floor is tilted by 45 degrees, steeper than the limit of 30 its case sets, so it counts as
  // a collider but offers no ground.
  nlohmann::json steep = Floor();
  steep["rotation"] = {0, 0, 45};
  // Each reason belongs to a different stage: no colliders collected, none flat enough, or no room
  // left. The stool is 0.4 m wide and loses 0.3 m on each side to the agent's radius, so nothing
  // remains. The last two cases are refused for their values alone.
  const std::vector<Case> cases = {
      {"no collider at all", nlohmann::json::array({Surface()}),
       "no static collider on its layers"},
      {"only colliders on other layers",
       {Floor(), Surface({{"layers", {"Props"}}})},
       "no static collider on its layers"},
      {"only steep ground",
       {steep, Surface({{"maxSlope", 30}})},
       "no collider has ground flat enough"},
      {"a floor too small for the agent",
       {Box("Stool", 0, 0, {0.4, 0.5, 0.4}), Surface()},
       "no walkable place is wide and high enough"},
      {"a radius of zero", {Floor(), Surface({{"agentRadius", 0}})}, "agentRadius must be > 0"},
      {"a slope of 90 degrees", {Floor(), Surface({{"maxSlope", 90}})}, "maxSlope"},
  };
  for (const Case& c : cases) {
    zvtest::TestWorld tw;
    // Capturing starts before the load, so an error raised while loading is counted too.
    LogCapture log;
    tw.Load(c.objects);
    // Several frames, to show that a failed build is not tried and reported again in each of them.
    tw.Frames(3);
    NavPath path;
    EXPECT_FALSE(Navigation::CalculatePath({0, 0, 0}, {0.1f, 0, 0.1f}, path)) << c.what;
    EXPECT_EQ(path.status, NavPathStatus::Invalid) << c.what;
    // The first count looks for the surface's name and the second for the cause; each must appear
    // once, so the author learns both where and why.
    EXPECT_EQ(ErrorsNaming(log, "NavSurface on \"Navigation\": no navigation mesh"), 1)
        << c.what << "\n"
        << log.Dump();
    EXPECT_EQ(ErrorsNaming(log, c.reason), 1) << c.what << "\n" << log.Dump();
    EXPECT_FALSE(tw.Get<NavSurface>("Navigation")->isBuilt()) << c.what;
  }
}

// A level author hears of values that cannot work when the scene loads (and from the content
// check), before walking it.
TEST(NavSurfaceTest, NavigationValuesOutOfTheirLimitsAreContentWarnings) {
  nlohmann::json walker = {{"name", "Walker"}, {"components", {{{"type", "NavAgent"}}}}};
  // Works on a copy of the walker, so each case has only its own bad value and the plain walker
  // stays good for the last check.
  auto agent = [&](const nlohmann::json& fields) {
    nlohmann::json w = walker;
    w["components"][0].update(fields);
    return w;
  };
  struct Case {
    nlohmann::json objects;
    std::string warning;
  };
  // Each text names the component, the object and the field, so a reworded warning has to be
  // changed here as well.
  const std::vector<Case> cases = {
      {{Floor(), Surface({{"agentRadius", 0}})},
       "NavSurface on Navigation: agentRadius must be > 0; no navigation mesh can be built"},
      {{Floor(), Surface({{"maxSlope", 90}})},
       "NavSurface on Navigation: maxSlope must be at least 0 and below 90"},
      {{Floor(), Surface({{"layers", nlohmann::json::array()}})},
       "NavSurface on Navigation: no layers, so no collider to walk on"},
      {{Floor(), Surface(), agent({{"radius", 0}})}, "NavAgent on Walker: radius must be > 0"},
      {{Floor(), Surface(), agent({{"speed", -1}})}, "NavAgent on Walker: speed must be >= 0"},
      {{Floor(), Surface(), agent({{"stoppingDistance", -0.5}})},
       "NavAgent on Walker: stoppingDistance must be >= 0"},
  };
  for (const Case& c : cases) {
    zvtest::TestWorld tw;
    // Registered as a named scene and loaded through the scene manager, so the values take the
    // route of real content. No frame is run: the warnings have to come from loading alone.
    tw.content().Scene("Walk", c.objects);
    LogCapture log;
    // A bad value is a warning and no more; the scene must still load.
    ASSERT_NE(tw.scenes().LoadSceneNow("Walk", LoadSceneMode::Single), nullptr) << c.warning;
    int n = 0;
    for (const LogEntry& e : log.Entries()) {
      // The comparison adds 1 for a match and 0 otherwise.
      n += e.level == LogLevel::Warning && e.text.find(c.warning) != std::string::npos;
    }
    EXPECT_EQ(n, 1) << c.warning << "\n" << log.Dump();
  }
  // Sound values warn of nothing.
  zvtest::TestWorld tw;
  // The same floor, surface and walker without the bad fields. Any warning at all fails here,
  // which guards against checks that are too strict for the default values.
  tw.content().Scene("Walk", nlohmann::json::array({Floor(), Surface(), walker}));
  LogCapture log;
  ASSERT_NE(tw.scenes().LoadSceneNow("Walk", LoadSceneMode::Single), nullptr);
  for (const LogEntry& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Warning) << e.text;
}

}  // namespace
}  // namespace zv
