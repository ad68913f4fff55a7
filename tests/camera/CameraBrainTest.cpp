// CameraBrain: which virtual camera it shows (priority, the later one of a tie, liveness), how it
// blends between them (midpoints, a blend cut short by a third camera), overrides and update
// methods.

#include "platform/camera/CameraBrain.h"

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Time.h"
#include "support/TestWorld.h"

namespace {

using zv::CameraBlendStyle;
using zvtest::TestWorld;

// Cameras differ in x alone, so the x of the view tells which one is shown or how far a blend has
// got. The VirtualCamera must stay the first component: the follow test edits components[0].
nlohmann::json Cam(const std::string& name, float x, int priority, bool active = true) {
  return {{"name", name},
          {"active", active},
          {"position", {x, 0, 0}},
          {"components", {{{"type", "VirtualCamera"}, {"priority", priority}}}}};
}

// The CameraBrain must stay the second component, since the custom curve test writes its curve
// into components[1].
nlohmann::json Brain(const std::string& style = "Linear", float time = 2) {
  return {{"name", "Main"},
          {"components",
           {{{"type", "Camera"}},
            {{"type", "CameraBrain"},
             {"updateMethod", "LateUpdate"},
             {"defaultBlend", {{"style", style}, {"time", time}}}}}}};
}

class CameraBrainTest : public ::testing::Test {
 protected:
  // The one frame lets the brain pick and cut to its first camera, so a later change of priority
  // starts a real blend. The reference points into the world held by tw.
  zv::CameraBrain& Load(const nlohmann::json& objects) {
    tw.Load(objects);
    tw.Frames(1);
    return *tw.Get<zv::CameraBrain>("Main");
  }
  float X() { return tw.Find("Main")->transform()->position().x; }
  zv::VirtualCamera* V(const std::string& name) { return tw.Get<zv::VirtualCamera>(name); }

  TestWorld tw;
};

// C has the highest priority of the three but is inactive, so B wins with 12 over 10.
TEST_F(CameraBrainTest, ShowsTheLiveCameraOfHighestPriorityAtOnceAtFirst) {
  zv::CameraBrain& brain =
      Load({Brain(), Cam("A", 1, 10), Cam("B", 2, 12), Cam("C", 3, 50, false)});
  EXPECT_EQ(brain.activeCamera(), V("B"));
  EXPECT_FALSE(brain.isBlending());  // the first camera is cut to
  EXPECT_FLOAT_EQ(X(), 2.0f);
}

TEST_F(CameraBrainTest, ATieGoesToTheCameraThatWentLiveLast) {
  zv::CameraBrain& brain =
      Load({Brain("Cut"), Cam("A", 1, 10), Cam("B", 2, 10), Cam("C", 3, 10, false)});
  EXPECT_EQ(brain.activeCamera(), V("B"));  // later in the file, so enabled later
  tw.Find("C")->SetActive(true);
  tw.Frames(1);
  EXPECT_EQ(brain.activeCamera(), V("C"));
  // A is switched off and on with no frame between, and that alone must move it to the front of
  // the tie.
  tw.Find("A")->SetActive(false);
  tw.Find("A")->SetActive(true);  // going live again makes it the latest
  tw.Frames(1);
  EXPECT_EQ(brain.activeCamera(), V("A"));
  V("A")->SetEnabled(false);  // a disabled camera is not live
  tw.Frames(1);
  EXPECT_EQ(brain.activeCamera(), V("C"));
  EXPECT_FLOAT_EQ(X(), 3.0f);
}

// A stands at 0 and B at 10. B's lens and rotation are set while A is still shown; raising its
// priority is what starts the blend.
TEST_F(CameraBrainTest, BlendsPositionRotationAndLensWithTheDefaultBlend) {
  zv::CameraBrain& brain = Load({Brain("Linear", 1), Cam("A", 0, 10), Cam("B", 10, 5)});
  V("B")->fieldOfView = 30.0f;
  tw.Find("B")->transform()->SetEulerAngles({0, 90, 0});
  V("B")->priority = 20;
  tw.Seconds(0.5);
  EXPECT_TRUE(brain.isBlending());
  EXPECT_EQ(brain.activeCamera(), V("B"));
  // Half of a 1 s linear blend. The tolerance of 0.2 is a little more than one frame's travel, 10
  // / 60 = 0.17.
  EXPECT_NEAR(X(), 5.0f, 0.2f);
  EXPECT_NEAR(tw.Get<zv::Camera>("Main")->fieldOfView, 45.0f, 1.0f);
  EXPECT_NEAR(tw.Find("Main")->transform()->eulerAngles().y, 45.0f, 2.0f);
  // 1.1 s in total, past the end of the blend, so the values must now be exactly B's.
  tw.Seconds(0.6);
  EXPECT_FALSE(brain.isBlending());
  EXPECT_FLOAT_EQ(X(), 10.0f);
  EXPECT_FLOAT_EQ(tw.Get<zv::Camera>("Main")->fieldOfView, 30.0f);
}

TEST_F(CameraBrainTest, EachStyleStandsAtItsMidpointHalfwayThrough) {
  const std::pair<const char*, float> cases[] = {
      {"EaseInOut", 0.5f}, {"EaseIn", 0.375f}, {"EaseOut", 0.625f}, {"HardIn", 0.125f},
      {"HardOut", 0.875f}, {"Linear", 0.5f},   {"Cut", 1.0f}};
  for (const auto& [style, weight] : cases) {
    tw.Restart();  // one world at a time: a fresh one per style
    tw.Load({Brain(style, 1.2f), Cam("A", 0, 10), Cam("B", 10, 5)});
    tw.Frames(1);
    tw.Get<zv::VirtualCamera>("B")->priority = 20;
    tw.Frames(36);  // the switch frame plus 35 frames: 0.6 s into the blend
    // With A at 0 and B at 10, x is ten times the weight: EaseIn should stand at 3.75, and Cut
    // already at 10.
    EXPECT_NEAR(tw.Find("Main")->transform()->position().x, 10.0f * weight, 0.05f) << style;
  }
}

TEST_F(CameraBrainTest, CustomCurveFromSceneData) {
  nlohmann::json brain = Brain("Custom", 1);
  brain["components"][1]["defaultBlend"]["curve"] = {{0, 0}, {0.5, 0.9}, {1, 1}};
  Load({brain, Cam("A", 0, 10), Cam("B", 10, 5)});
  V("B")->priority = 20;
  // 30 frames are half of the 1 s blend, which lands on the curve's middle point: 0.9 of the way
  // to 10.
  tw.Frames(30);
  EXPECT_NEAR(X(), 9.0f, 0.05f);
}

TEST_F(CameraBrainTest, AThirdCameraCutsABlendShortAndTheViewGoesOnWithoutAJump) {
  zv::CameraBrain& brain =
      Load({Brain("Linear", 1), Cam("A", 0, 10), Cam("B", 10, 5), Cam("C", -10, 1)});
  V("B")->priority = 20;
  tw.Frames(30);  // halfway: at 5
  const float before = X();
  EXPECT_NEAR(before, 5.0f, 0.05f);
  V("C")->priority = 30;
  tw.Frames(1);
  EXPECT_EQ(brain.activeCamera(), V("C"));
  // The new blend starts from the view at 5, not from A or B. One frame of it moves the view by 15
  // / 60 = 0.25 towards C.
  EXPECT_NEAR(X(), before, 0.5f);  // one frame of the new blend, no jump
  tw.Frames(30);
  // 31 frames have run since the switch, so x is about 5 - 15 x 31 / 60 = -2.75, within 0.3 of the
  // exact middle at -2.5.
  EXPECT_NEAR(X(), (before + -10.0f) / 2.0f, 0.3f);  // halfway from where it was to C
  tw.Frames(40);
  EXPECT_FLOAT_EQ(X(), -10.0f);
  EXPECT_FALSE(brain.isBlending());
}

// With no camera left to show, activeCamera turns null, yet the rendering camera keeps its last
// place instead of going back to the origin.
TEST_F(CameraBrainTest, WithNothingLiveTheCameraStaysWhereItWas) {
  zv::CameraBrain& brain = Load({Brain("Cut"), Cam("A", 4, 10)});
  tw.Find("A")->SetActive(false);
  tw.Frames(2);
  EXPECT_EQ(brain.activeCamera(), nullptr);
  EXPECT_FLOAT_EQ(X(), 4.0f);
}

TEST_F(CameraBrainTest, FollowAndAimTargetsMoveTheVirtualCamera) {
  nlohmann::json cam = Cam("A", 0, 10);
  cam["components"][0]["follow"] = {{"ref", "Target"}};
  cam["components"][0]["lookAt"] = {{"ref", "Target"}};
  cam["components"][0]["followOffset"] = {0, 0, -4};
  Load({Brain("Cut"), {{"name", "Target"}, {"position", {1, 2, 3}}}, cam});
  // The target moves after loading, so the camera has to follow it each frame: (5, 0, 0) plus the
  // offset (0, 0, -4) gives (5, 0, -4), from where the target lies straight along +z.
  tw.Find("Target")->transform()->SetPosition({5, 0, 0});
  tw.Frames(1);
  const zv::Transform* main = tw.Find("Main")->transform();
  EXPECT_NEAR(glm::distance(main->position(), glm::vec3(5, 0, -4)), 0.0f, 1e-4);
  EXPECT_NEAR(glm::distance(main->forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-4);
  EXPECT_NEAR(glm::distance(tw.Find("A")->transform()->position(), glm::vec3(5, 0, -4)), 0, 1e-4);
}

TEST_F(CameraBrainTest, AnOverrideShowsItsCamerasByWeightAndReleasingBlendsBack) {
  zv::CameraBrain& brain = Load({Brain("Linear", 1), Cam("A", 0, 10), Cam("Shot1", 10, 0, false),
                                 Cam("Shot2", 20, 0, false)});
  // Passing -1 opens a new override and returns its id. A null first camera stands for what the
  // brain would show anyway, here A at 0, so weight 0.5 gives 5.
  const int id = brain.SetCameraOverride(-1, nullptr, V("Shot1"), 0.5f);  // inactive cameras work
  tw.Frames(1);
  EXPECT_NEAR(X(), 5.0f, 1e-4);
  // Passing the id again changes the same override instead of opening another. Now x = 10 + 0.25 x
  // (20 - 10) = 12.5, and at this weight Shot1 still counts as the active camera.
  EXPECT_EQ(brain.SetCameraOverride(id, V("Shot1"), V("Shot2"), 0.25f), id);
  tw.Frames(1);
  EXPECT_NEAR(X(), 12.5f, 1e-4);
  EXPECT_EQ(brain.activeCamera(), V("Shot1"));
  brain.ReleaseCameraOverride(id);
  // The way back starts from the overridden view at 12.5 and takes the default blend of 1 s, so
  // after 30 frames half of it is left: 6.25.
  tw.Frames(30);
  EXPECT_NEAR(X(), 6.25f, 0.05f);  // halfway back to A
  EXPECT_EQ(brain.activeCamera(), V("A"));
}

TEST_F(CameraBrainTest, FixedUpdateMovesOnlyInPhysicsSteps) {
  zv::CameraBrain& brain = Load({Brain("Cut"), Cam("A", 0, 10), Cam("B", 10, 5)});
  brain.updateMethod = zv::CameraUpdateMethod::FixedUpdate;
  zv::Time::SetTimeScale(0.0f);  // no physics steps while paused
  // B wins from here on, but the brain moves the view in physics steps alone, so three paused
  // frames leave it at A.
  V("B")->priority = 20;
  tw.Frames(3);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  zv::Time::SetTimeScale(1.0f);
  // Two frames at normal speed are enough for a physics step, and with the Cut style one step
  // takes the view all the way to B.
  tw.Frames(2);
  EXPECT_FLOAT_EQ(X(), 10.0f);
}

}  // namespace
