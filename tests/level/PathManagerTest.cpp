/*
 * Tests the guidance line that PathManager draws from the player to an active PathTarget. Most
 * tests load a walkable level with a navigation mesh, the manager and some targets, let frames
 * run, and compare the manager's route and corners with the points of its line renderer. Others
 * switch targets on and off, rebuild the mesh, or take away the mesh, the player or the manager to
 * see which line remains. Warnings are counted through a log capture.
 */
#include "level/PathManager.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "level/PathTarget.h"
#include "level/WalkerFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/navigation/NavSurface.h"
#include "platform/render/LineRenderer.h"

namespace game {
namespace {

// Builds a target on the floor at y = 0. One made inactive lets a test choose the moment it is
// switched on.
nlohmann::json Target(const std::string& name, float x, float z, bool active = true) {
  return {{"name", name},
          {"active", active},
          {"position", {x, 0, z}},
          {"components", {{{"type", "PathTarget"}}}}};
}

// The offset, width, texture mode and material given here are the values that the line test
// expects to find on the renderer.
nlohmann::json Manager() {
  return {{"name", "Path"},
          {"components",
           {{{"type", "PathManager"},
             {"pathOffset", 0.05},
             {"pathWidth", 0.4},
             {"textreMode", "Tile"},
             {"pathMaterial", {{"asset", "path.json"}}}}}}};
}

class PathManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteCharacterContent(tw);
    // The manager's pathMaterial names this asset, so it is written before any level is loaded.
    tw.content().Asset("path.json", {{"type", "Material"}, {"shader", "Unlit"}});
  }
  // Takes the list by value because it appends the manager to it. The two frames give the manager
  // time to make its line before a test reads it.
  void Start(std::vector<nlohmann::json> extra) {
    extra.push_back(Manager());
    tw.Load(test::WalkLevel(extra));
    tw.Frames(2);
  }
  PathManager& Path() { return *tw.Get<PathManager>("Path"); }
  // Valid only after Start, since the manager creates the line object itself.
  zv::LineRenderer& Line() { return *Path().m_PathLine; }
  bool Shown() { return Line().gameObject()->activeSelf(); }

  zvtest::TestWorld tw;
};

TEST_F(PathManagerTest, TheLineRunsFlatOnTheFloorFromTheTeacherAroundTheDeskToTheTarget) {
  Start({test::WallBox("Desk", 0, 3, {3, 0.75, 0.8}), Target("ToTheDoor", 0, 6)});
  PathManager& pm = Path();
  EXPECT_EQ(PathManager::Instance().Get(), &pm);
  zv::LineRenderer& line = Line();
  EXPECT_EQ(line.gameObject()->name, "PathLine");
  EXPECT_EQ(line.material->path, "path.json");
  EXPECT_EQ(line.textureMode, zv::LineTextureMode::Tile);
  EXPECT_EQ(line.alignment, zv::LineAlignment::TransformZ);
  EXPECT_NEAR(line.transform()->forward().y, -1.0f, 1e-5f) << "facing the floor";
  EXPECT_FALSE(line.castShadows);
  EXPECT_FALSE(line.receiveShadows);

  ASSERT_GT(line.positionCount(), 2) << "around the desk";
  EXPECT_FLOAT_EQ(line.startWidth, 0.4f);
  EXPECT_FLOAT_EQ(line.endWidth, 0.4f);
  EXPECT_EQ(line.positions, pm.corners);
  EXPECT_NEAR(line.positions.front().x, 0, 0.05f) << "at the teacher's feet";
  EXPECT_NEAR(line.positions.front().z, 0, 0.05f);
  EXPECT_NEAR(line.positions.back().z, 6, 0.05f);
  // The route keeps its points on the mesh, and only the drawn copy is lifted by pathOffset.
  EXPECT_NEAR(line.positions.front().y, pm.path.corners.front().y + 0.05f, 1e-5f) << "raised";
  ASSERT_EQ(pm.pathtargets.size(), 1u);

  // As she walks the line starts from where she is.
  tw.Find("Hero")->transform()->SetPosition({4, 0, 5});
  // From (4, 5) to (0, 6) the desk, which reaches z = 3.4, is no longer in the way, so two points
  // are enough.
  tw.Frames(1);
  EXPECT_EQ(line.positionCount(), 2);
  EXPECT_NEAR(line.positions.front().x, 4, 0.05f);
}

// A route between ends that stand still holds until the mesh under it is built again: a desk
// put in the way then bends it, and taken away straightens it.
TEST_F(PathManagerTest, AMeshBuiltAgainRoutesBetweenTheSameEndsAgain) {
  nlohmann::json desk = test::WallBox("Desk", 0, 3, {3, 0.75, 0.8});
  // Inactive at load, so that the first route is straight.
  desk["active"] = false;
  Start({desk,
         {{"name", "From"}, {"position", {0, 0, 0.5}}},
         {{"name", "To"}, {"position", {0, 0, 6}}}});
  PathManager& pm = Path();
  zv::Transform* from = tw.Find("From")->transform();
  zv::Transform* to = tw.Find("To")->transform();
  pm.SetPath(from, to);
  const std::vector<glm::vec3> straight = pm.corners;
  ASSERT_EQ(straight.size(), 2u);
  // Nothing has changed between the two calls, so the corners must be the same, neither doubled
  // nor raised a second time.
  pm.SetPath(from, to);
  EXPECT_EQ(pm.corners, straight);

  auto* surface = tw.Get<zv::NavSurface>("Navigation");
  tw.Find("Desk")->SetActive(true);
  // The ends stay where they were, so only the rebuilt mesh can lead to a new route here.
  surface->Rebuild();
  pm.SetPath(from, to);
  EXPECT_GT(pm.corners.size(), 2u) << "around the desk";
  EXPECT_NEAR(pm.corners.back().z, 6, 0.05f);
  EXPECT_EQ(Line().positions, pm.corners);

  tw.Find("Desk")->SetActive(false);
  surface->Rebuild();
  pm.SetPath(from, to);
  EXPECT_EQ(pm.corners, straight);
}

TEST_F(PathManagerTest, TargetsSwitchTheLineOnAndOffThroughShow) {
  Start({Target("First", 0, 5, false), Target("Second", 3, 5, false)});
  PathManager& pm = Path();
  auto enable = [&](const char* name, bool on) { tw.Find(name)->SetActive(on); };

  pm.ShowPath(false);
  enable("First", true);
  EXPECT_TRUE(pm.show) << "a target switched on shows the line even after ShowPath(false)";
  tw.Frames(1);
  EXPECT_TRUE(Shown());

  enable("Second", true);
  // Second was the last one switched on, yet First stays registered, which is why one target
  // remains in the list below.
  enable("Second", false);
  EXPECT_FALSE(pm.show) << "switching any target off hides the line";
  tw.Frames(1);
  EXPECT_FALSE(Shown()) << "while the first target is still on";
  EXPECT_EQ(pm.pathtargets.size(), 1u);

  enable("Second", true);
  tw.Frames(1);
  EXPECT_TRUE(Shown());

  // Pairs a method and its argument with the value of show expected afterwards.
  struct Step {
    void (PathManager::*op)(bool);
    bool arg, show;
  };
  // The steps share one manager and run in order. ShowPath leaves show equal to its argument,
  // ShowPathToggle_ leaves it at the opposite.
  for (const Step& s :
       {Step{&PathManager::ShowPath, false, false}, Step{&PathManager::ShowPath, true, true},
        Step{&PathManager::ShowPathToggle_, true, false},
        Step{&PathManager::ShowPathToggle_, false, true}}) {
    (pm.*s.op)(s.arg);
    EXPECT_EQ(pm.show, s.show);
  }
  // The version without an argument flips the current value, which the last step above left true.
  pm.ShowPathToggle();
  EXPECT_FALSE(pm.show);
  pm.ShowPathToggle();
  EXPECT_TRUE(pm.show);
}

TEST_F(PathManagerTest, AnUnreachableTargetEndsTheLineAtTheNearestReachablePoint) {
  // A closed 2 m pen whose west wall stands at x = 2.8..3.0, the target inside near it.
  Start({test::WallBox("North", 4, 1.1f, {2.4, 1, 0.2}),
         test::WallBox("South", 4, -1.1f, {2.4, 1, 0.2}),
         test::WallBox("West", 2.9f, 0, {0.2, 1, 2.4}),
         test::WallBox("East", 5.1f, 0, {0.2, 1, 2.4}), Target("Inside", 3.4f, 0)});
  // The walls leave no gap, so the route is partial. The target is 0.4 from the inside of the west
  // wall, which makes the floor just outside that wall the nearest point in reach.
  EXPECT_EQ(Path().path.status, zv::NavPathStatus::Partial);
  const glm::vec3 end = Line().positions.back();
  // The line ends about 0.3 short of the wall's outer face at x = 2.8, so near 2.5.
  EXPECT_NEAR(end.x, 2.8f - 0.3f, 0.15f);
  EXPECT_NEAR(end.z, 0, 0.3f);
}

TEST_F(PathManagerTest, WithoutARouteTheLastLineStaysAsItWas) {
  Start({Target("Near", 0, 5)});
  const std::vector<glm::vec3> before = Line().positions;
  ASSERT_EQ(before.size(), 2u);
  // The target is carried off the floor: no route, the old points stay (and are not raised
  // again), and the level author hears of it once.
  zv::LogCapture log;
  tw.Find("Near")->transform()->SetPosition({0, 0, 60});
  // Several frames without a route must give one warning in total, not one for each frame.
  tw.Frames(3);
  EXPECT_EQ(Line().positions, before);
  EXPECT_EQ(Path().path.status, zv::NavPathStatus::Invalid);
  EXPECT_EQ(log.Count(zv::LogLevel::Warning,
                      "PathManager: the target \"Near\" is off the navigation mesh, so no "
                      "guidance line leads to it"),
            1)
      << log.Dump();

  // The teacher off the mesh (in the air, say) is no fault of the target's.
  tw.Find("Near")->transform()->SetPosition({0, 0, 5});
  // With the target back on the mesh a route is found again. Clearing the log after that leaves
  // only what the player's own absence would cause.
  tw.Frames(1);
  log.Clear();
  tw.Find("Hero")->transform()->SetPosition({0, 0, 60});
  tw.Frames(3);
  EXPECT_EQ(log.Dump(), "");
}

// One world at a time.
TEST(PathManagerAloneTest, ALevelWithoutANavigationMeshWarnsOnceAndDrawsNothing) {
  // Uses a world of its own because the fixture would already hold one.
  zvtest::TestWorld tw;
  test::WriteCharacterContent(tw);
  tw.content().Asset("path.json", {{"type", "Material"}, {"shader", "Unlit"}});
  nlohmann::json level = test::CharacterLevel();
  level.push_back(Manager());
  level.push_back(Target("Desk", 0, 4));
  // Starts capturing before the load, so a warning given while loading is counted too.
  zv::LogCapture log;
  tw.Load(level);
  tw.Frames(5);
  EXPECT_EQ(tw.Get<PathManager>("Path")->m_PathLine->positionCount(), 0);
  EXPECT_EQ(log.Count(zv::LogLevel::Warning,
                      "PathManager: no navigation mesh, so no guidance line leads to \"Desk\""),
            1)
      << log.Dump();
}

TEST_F(PathManagerTest, NoLineWithoutARouteEverFoundOrWithoutAPlayer) {
  // Off the mesh from the beginning, so there is no earlier line to keep, unlike in the test where
  // the target is carried away.
  Start({Target("Far", 0, 60)});
  EXPECT_EQ(Line().positionCount(), 0);
  tw.Find("Far")->transform()->SetPosition({0, 0, 4});
  // Cleared before another frame runs. A frame in between would find the target on the mesh and
  // draw a line, which would then stay.
  tw.Get<GameManager>("GameManager")->Player = nullptr;
  tw.Frames(2);
  EXPECT_EQ(Line().positionCount(), 0) << "nothing computed without the player";
}

// One world at a time.
TEST(PathTargetAloneTest, ATargetWithoutAPathManagerDoesNothing) {
  zvtest::TestWorld tw;
  tw.Load(nlohmann::json::array({Target("Lonely", 0, 0, false)}));
  // Switching on and off is where a target reports to the manager, so both must cope with there
  // being none.
  tw.Find("Lonely")->SetActive(true);
  tw.Find("Lonely")->SetActive(false);
  tw.Frames(1);
  EXPECT_FALSE(PathManager::Instance());
}

}  // namespace
}  // namespace game
