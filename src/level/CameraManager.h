#pragma once
// The level's camera rig, one per controller scene: owns the brain on the rendering camera and the
// orbit camera around the teacher, feeds the orbit camera from the touch controls while the player
// has control, and offers the blend, update-method, heading and shake operations the level's other
// parts and its scene events use.

#include "core/IUpdateOptimizer.h"
#include "platform/camera/CameraBlendDefinition.h"
#include "platform/camera/CameraBrain.h"
#include "platform/engine/Behaviour.h"

namespace zv {
class Camera;
class ImpulseSource;
class OrbitCamera;
}  // namespace zv

namespace game {

class ControllerInputManager;
class GameManager;

class CameraManager : public zv::Behaviour, public IUpdateOptimizer {
 public:
  // The live instance; when none is stored, the first active one in the loaded scenes.
  [[nodiscard]] static zv::Ref<CameraManager> Instance();

  bool InitFromGameManager = true;
  zv::Ref<zv::CameraBrain> CameraBrain;            // default blend and update method
  zv::Ref<zv::OrbitCamera> MainCamera;             // the gameplay camera around the teacher
  zv::Ref<zv::ImpulseSource> DefaultCameraShaker;  // sends the camera shakes
  zv::Ref<zv::Camera> camera;                      // the rendering camera, found by Init
  zv::Ref<GameManager> gameManager;                // set by Init
  zv::Ref<ControllerInputManager> Controller;      // the player's input, set by Init

  // Finds the rendering camera and the player's input; the orbit camera's axes stop reading the
  // touch controls by themselves, as CameraInputCheck feeds them.
  void Init();
  void AddUpdate() override;
  void RemoveUpdate() override;
  void TickUpdate() override { CameraInputCheck(); }
  // The orbit camera turns with "Mouse X" / "Mouse Y" while the player has control, else not at all.
  void CameraInputCheck();
  // The brain's default blend for every following camera switch.
  void BlendModeChange(const zv::CameraBlendDefinition& blend);
  // The same on the live instance; nothing without one.
  static void ChangeBlend(const zv::CameraBlendDefinition& blend);
  // When the brain computes the camera poses.
  void ChangeCameraUpdateMode(zv::CameraUpdateMethod method);
  // The orbit camera's heading, at once.
  void CameraRotateTo(float X);
  // One default camera shake.
  void Shake();

 protected:
  void Awake() override;
  void OnEnable() override { AddUpdate(); }
  void OnDisable() override { RemoveUpdate(); }
  void Start() override;

 private:
  static zv::Ref<CameraManager> instance_;
};

}  // namespace game
