// CameraManager: the initialise pass wires it to the brain's camera and the player's input; the
// orbit camera turns with the touch axes only while the player has control; the heading, blend,
// update-method and shake operations reach the brain, the orbit camera and the shaker.

#include "level/CameraManager.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "level/CameraRigFixture.h"
#include "level/ControllerInputManager.h"
#include "level/UIManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/input/Input.h"
#include "support/TestWorld.h"

namespace game {
namespace {

class CameraManagerTest : public ::testing::Test {
 protected:
  CameraManager& Start() {
    test::WriteBeep(tw);
    tw.Load(test::RigLevel());
    tw.Frames(2);
    return *tw.Get<CameraManager>("CameraRig");
  }
  zvtest::TestWorld tw;
};

TEST_F(CameraManagerTest, InitFindsTheCameraAndTheInputAndSilencesTheOrbitsOwnInput) {
  CameraManager& cm = Start();
  EXPECT_EQ(cm.camera.Get(), tw.Get<zv::Camera>("CameraRig/Main"));
  EXPECT_EQ(cm.Controller.Get(), tw.Get<ControllerInputManager>("Player"));
  EXPECT_EQ(cm.gameManager.Get(), tw.Get<GameManager>("GameManager"));
  EXPECT_EQ(cm.MainCamera->xAxis.inputName, "");
  EXPECT_EQ(cm.MainCamera->yAxis.inputName, "");
  // The player's stick is relative to the rendering camera.
  EXPECT_EQ(tw.Get<ControllerInputManager>("Player")->m_Cam.Get(),
            tw.Find("CameraRig/Main")->transform());
}

TEST_F(CameraManagerTest, TheOrbitTurnsWithTheTouchAxesOnlyWhileThePlayerHasControl) {
  CameraManager& cm = Start();
  zv::Input::SetAxis("Mouse X", 1.0f);
  zv::Input::SetAxis("Mouse Y", 1.0f);
  tw.Frames(20);
  EXPECT_GT(cm.MainCamera->xAxis.inputValue, 0.0f);
  const float heading = cm.MainCamera->xAxis.value;
  EXPECT_GT(heading, 1.0f);
  UIManager::Instance()->Focus(true);  // control goes, the axes still held
  tw.Frames(1);
  EXPECT_EQ(cm.MainCamera->xAxis.inputValue, 0.0f);
  EXPECT_EQ(cm.MainCamera->yAxis.inputValue, 0.0f);
  const float stopped = cm.MainCamera->xAxis.value;
  tw.Frames(30);
  EXPECT_FLOAT_EQ(cm.MainCamera->xAxis.value, stopped);
}

TEST_F(CameraManagerTest, OperationsReachTheBrainTheOrbitAndTheShaker) {
  CameraManager& cm = Start();
  cm.CameraRotateTo(90.0f);
  EXPECT_FLOAT_EQ(cm.MainCamera->xAxis.value, 90.0f);
  zv::CameraBlendDefinition blend;
  blend.style = zv::CameraBlendStyle::HardOut;
  blend.time = 0.7f;
  cm.BlendModeChange(blend);
  EXPECT_EQ(cm.CameraBrain->defaultBlend.style, zv::CameraBlendStyle::HardOut);
  EXPECT_FLOAT_EQ(cm.CameraBrain->defaultBlend.time, 0.7f);
  cm.ChangeCameraUpdateMode(zv::CameraUpdateMethod::SmartUpdate);
  EXPECT_EQ(cm.CameraBrain->updateMethod, zv::CameraUpdateMethod::SmartUpdate);
  tw.Frames(1);
  const glm::vec3 still = tw.Find("CameraRig/Main")->transform()->position();
  cm.Shake();
  tw.Frames(3);
  EXPECT_GT(glm::distance(tw.Find("CameraRig/Main")->transform()->position(), still), 1e-3f);
}

}  // namespace
}  // namespace game
