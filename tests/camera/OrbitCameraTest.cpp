// OrbitCamera: heading and height from its axes, its own input reading (or none when the input
// name is empty), wrapping, the scene-data and probe names of its axes, and staying in front of
// walls on its obstacle layers, and looking ahead rather than straight down when boxed in.

#include "platform/camera/OrbitCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"
#include "support/TestWorld.h"

namespace {

using zvtest::TestWorld;

class OrbitCameraTest : public ::testing::Test {
 protected:
  zv::OrbitCamera& Load(nlohmann::json orbit = nlohmann::json::object()) {
    orbit["type"] = "OrbitCamera";
    orbit["follow"] = {{"ref", "Teacher"}};
    tw.Load(
        {{{"name", "Teacher"}, {"position", {2, 0, 3}}},
         {{"name", "Orbit"}, {"components", {orbit}}},
         {{"name", "Main"},
          {"components",
           {{{"type", "Camera"}}, {{"type", "CameraBrain"}, {"updateMethod", "LateUpdate"}}}}}});
    tw.Frames(1);
    return *tw.Get<zv::OrbitCamera>("Orbit");
  }
  glm::vec3 Main() { return tw.Find("Main")->transform()->position(); }

  TestWorld tw;
};

TEST_F(OrbitCameraTest, HeadingAndHeightPlaceTheCameraAroundItsTarget) {
  zv::OrbitCamera& orbit = Load({{"middleOrbit", {{"height", 2}, {"radius", 4}}}});
  EXPECT_NEAR(glm::distance(Main(), glm::vec3(2, 2, -1)), 0.0f, 1e-4);  // behind, heading 0
  EXPECT_NEAR(
      glm::distance(tw.Find("Main")->transform()->forward(), glm::normalize(glm::vec3(0, -2, 4))),
      0.0f, 1e-4);  // facing it
  orbit.SetXValue(90.0f);
  tw.Frames(1);
  EXPECT_NEAR(glm::distance(Main(), glm::vec3(-2, 2, 3)), 0.0f, 1e-4);
  orbit.SetYValue(1.0f);
  tw.Frames(1);
  EXPECT_NEAR(Main().y, orbit.topOrbit.height, 1e-4);
  EXPECT_NEAR(orbit.RingAt(0.25f).height, (orbit.bottomOrbit.height + 2.0f) / 2.0f, 1e-5);
}

TEST_F(OrbitCameraTest, ReadsItsNamedInputAxesByItselfUnlessTheNameIsEmpty) {
  zv::OrbitCamera& orbit = Load();
  EXPECT_EQ(orbit.xAxis.inputName, "Mouse X");
  zv::Input::SetAxis("Mouse X", 1.0f);
  tw.Frames(30);
  EXPECT_GT(orbit.xAxis.value, 10.0f);
  const float turned = orbit.xAxis.value;
  orbit.xAxis.inputName = "";
  orbit.yAxis.inputName = "";
  orbit.xAxis.inputValue = 0.0f;
  tw.Frames(30);
  EXPECT_FLOAT_EQ(orbit.xAxis.value, turned);  // the touch axis no longer reaches it
  orbit.xAxis.inputValue = -1.0f;              // what the game writes does
  tw.Frames(1);
  EXPECT_NEAR(orbit.xAxis.value, turned - orbit.xAxis.maxSpeed / 60.0f, 1e-3);
}

TEST(OrbitAxisTest, HeadingWrapsAndHeightClamps) {
  const std::pair<float, float> headings[] = {{0, 0},   {180, 180},   {190, -170}, {-190, 170},
                                              {725, 5}, {-540, -180}, {90, 90}};
  for (const auto& [in, out] : headings) EXPECT_NEAR(zv::WrapHeading(in), out, 1e-4) << in;
  zv::OrbitCamera orbit;
  orbit.SetYValue(1.5f);
  EXPECT_FLOAT_EQ(orbit.yAxis.value, 1.0f);
  orbit.SetYValue(-2.0f);
  EXPECT_FLOAT_EQ(orbit.yAxis.value, 0.0f);
}

TEST(OrbitAxisTest, ProbeNamesOfTheAxesReadAndWrite) {
  const zv::TypeInfo* type = zv::Registry::Get().Find("OrbitCamera");
  ASSERT_NE(type, nullptr);
  zv::OrbitCamera orbit;
  orbit.xAxis.value = 12.5f;
  for (const char* name : {"priority", "fieldOfView", "follow", "lookAt", "xAxis.value",
                           "xAxis.inputName", "yAxis.value", "yAxis.inputName"}) {
    EXPECT_NE(type->FindField(name), nullptr) << name;
  }
  EXPECT_EQ(type->FindField("xAxis.value")->print(&orbit), "12.5");
  EXPECT_EQ(type->FindField("yAxis.inputName")->print(&orbit), "\"Mouse Y\"");
}

TEST(OrbitCameraObstacles, AWallOnAnObstacleLayerKeepsTheCameraInFrontOfIt) {
  enum class Expect { Stays, RisesOverIt, InFront };
  struct Case {
    const char* what;
    const char* layer;
    bool trigger;
    float wallTop;
    Expect expect;
  };
  const Case cases[] = {{"a wall on the layer", "Props", false, 5.0f, Expect::InFront},
                        {"a low wall on the layer", "Props", false, 0.6f, Expect::RisesOverIt},
                        {"a trigger on the layer", "Props", true, 5.0f, Expect::Stays},
                        {"a wall on another layer", "Default", false, 5.0f, Expect::Stays}};
  // The camera's place on its ring is 4 m behind and 1 m above the teacher's feet (the aim); a
  // wall 2 m behind her stands between.
  const glm::vec3 place(0, 1, -4);
  for (const Case& c : cases) {
    TestWorld tw;
    tw.Load(
        {{{"name", "Teacher"}, {"position", {0, 0, 0}}},
         {{"name", "Wall"},
          {"layer", c.layer},
          {"position", {0, c.wallTop - 5.0f, -2}},
          {"scale", {10, 10, 0.2}},
          {"components", {{{"type", "BoxCollider"}, {"isTrigger", c.trigger}}}}},
         {{"name", "Orbit"},
          {"components",
           {{{"type", "OrbitCamera"},
             {"follow", {{"ref", "Teacher"}}},
             {"obstacles", {"Props"}},
             {"obstacleMargin", 0.3},
             {"middleOrbit", {{"height", 1}, {"radius", 4}}}}}}},
         {{"name", "Main"},
          {"components",
           {{{"type", "Camera"}}, {{"type", "CameraBrain"}, {"updateMethod", "LateUpdate"}}}}}});
    tw.Frames(2);
    const glm::vec3 at = tw.Find("Main")->transform()->position();
    switch (c.expect) {
      case Expect::Stays:
        EXPECT_NEAR(glm::distance(at, place), 0.0f, 1e-4f) << c.what;
        break;
      case Expect::RisesOverIt:
        // As far out as its place, seen from higher up, over the wall's top.
        EXPECT_NEAR(glm::length(at), glm::length(place), 1e-3f) << c.what;
        EXPECT_GT(at.y, place.y + 0.3f) << c.what;
        EXPECT_LT(at.z, -2.1f) << c.what << ": beyond the wall";
        break;
      case Expect::InFront:
        // Higher up, on this side of the wall and short of it, yet well out from her.
        EXPECT_GT(at.y, place.y) << c.what;
        EXPECT_NEAR(at.x, 0.0f, 1e-4f) << c.what << ": the same heading";
        EXPECT_GT(at.z, -1.9f - 1e-3f) << c.what;
        EXPECT_GT(glm::length(at), 0.6f * glm::length(place) - 1e-3f) << c.what;
        EXPECT_LT(at.z, -1.0f) << c.what;
        break;
    }
    EXPECT_NEAR(glm::distance(tw.Find("Main")->transform()->forward(), glm::normalize(-at)), 0.0f,
                1e-3f)
        << c.what << ": still facing her";
  }
}

}  // namespace

namespace {

// Backed against a wall under a low ceiling, the camera is pushed up over her head: it looks ahead
// along its heading instead of straight down, so her head stays in the picture with the room ahead
// above it, and the heading the controls follow is the orbit's own.
TEST(OrbitCameraObstacles, BoxedInUnderTheCeilingItLooksAheadNotStraightDown) {
  for (const float heading : {0.0f, 90.0f, -135.0f}) {
    const glm::quat turn = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0));
    const glm::vec3 behind = turn * glm::vec3(0, 0, -1);
    TestWorld tw;
    tw.Load({{{"name", "Teacher"}, {"position", {0, 0, 0}}},
             {{"name", "Head"}, {"position", {0, 1.6, 0}}},
             {{"name", "Wall"},
              {"layer", "Props"},
              {"position", {behind.x * 0.6f, 1.5f, behind.z * 0.6f}},
              {"rotation", {0, heading, 0}},
              {"scale", {10, 3, 0.2}},
              {"components", {{{"type", "BoxCollider"}}}}},
             {{"name", "Ceiling"},
              {"layer", "Props"},
              {"position", {0, 3.05, 0}},
              {"scale", {10, 0.1, 10}},
              {"components", {{{"type", "BoxCollider"}}}}},
             {{"name", "Orbit"},
              {"components",
               {{{"type", "OrbitCamera"},
                 {"follow", {{"ref", "Teacher"}}},
                 {"lookAt", {{"ref", "Head"}}},
                 {"obstacles", {"Props"}},
                 {"xAxis", {{"value", heading}, {"inputName", ""}}},
                 {"yAxis", {{"value", 0.5}, {"inputName", ""}}},
                 {"middleOrbit", {{"height", 3}, {"radius", 3.5}}}}}}},
             {{"name", "Main"},
              {"components",
               {{{"type", "Camera"}, {"fieldOfView", 55}},
                {{"type", "CameraBrain"}, {"updateMethod", "LateUpdate"}}}}}});
    tw.Frames(1);
    const glm::vec3 first = tw.Find("Main")->transform()->forward();
    tw.Frames(30);
    const zv::Transform& main = *tw.Find("Main")->transform();
    const glm::vec3 forward = main.forward();
    const glm::vec3 toHead = glm::normalize(glm::vec3(0, 1.6, 0) - main.position());
    EXPECT_LT(main.position().y, 3.0f) << heading << ": under the ceiling";
    EXPECT_LT(glm::dot(main.position(), behind), 0.6f) << heading << ": this side of the wall";
    EXPECT_GT(glm::degrees(std::asin(-toHead.y)), 62.0f) << heading << ": pushed up over her";
    EXPECT_NEAR(glm::degrees(std::asin(-forward.y)), 58.0f, 1.0f)
        << heading << ": not straight down";
    EXPECT_LT(glm::degrees(std::acos(glm::dot(forward, toHead))), 27.5f)
        << heading << ": her head in view";
    const glm::vec3 level = glm::normalize(glm::vec3(forward.x, 0, forward.z));
    EXPECT_NEAR(glm::distance(level, -behind), 0.0f, 1e-3f) << heading << ": the orbit's heading";
    EXPECT_NEAR(glm::distance(glm::normalize(glm::vec3(first.x, 0, first.z)), -behind), 0.0f, 1e-3f)
        << heading << ": from the first frame on";
  }
}

}  // namespace
