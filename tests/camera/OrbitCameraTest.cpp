// OrbitCamera: heading and height from its axes, its own input reading (or none when the input
// name is empty), wrapping, and the scene-data and probe names of its axes.

#include "platform/camera/OrbitCamera.h"

#include <gtest/gtest.h>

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

}  // namespace
