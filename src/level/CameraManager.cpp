/*
 * Central access to the scene's camera rig: it feeds mouse movement to the orbit camera, sets the
 * brain's blend and update method, and triggers shakes. Init must run first, since it finds the
 * player's ControllerInputManager, which decides whether the mouse counts. Other code can change
 * the blend through the static ChangeBlend without holding a reference.
 */
#include "level/CameraManager.h"

#include "core/GameManager.h"
#include "core/InstanceLookup.h"
#include "level/ControllerInputManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registration.h"

namespace game {

zv::Ref<CameraManager> CameraManager::instance_;

zv::Ref<CameraManager> CameraManager::Instance() {
  return StoredOrFound(instance_);
}

void CameraManager::Awake() {
  StoreIfNone(instance_, this);
  // Init has two routes, chosen by this flag: the GameManager's initialise pass, or this
  // component's own Start. Start tests the opposite value, so only one of them is taken.
  if (InitFromGameManager) {
    GameManager::JoinInitialisePass(MulticastCallback::Make<&CameraManager::Init>(this),
                                    "CameraManager");
  }
}

void CameraManager::Start() {
  if (!InitFromGameManager) Init();
}

void CameraManager::Init() {
  gameManager = GameManager::Instance();
  // The rendering camera is expected on the same object as the brain.
  if (CameraBrain) camera = CameraBrain->GetComponent<zv::Camera>();
  if (MainCamera) {
    MainCamera->xAxis.inputName = "";
    MainCamera->yAxis.inputName = "";
  }
  // Cleared first, so running Init again without a player does not keep the previous player's
  // controller.
  Controller = nullptr;
  if (gameManager && gameManager->Player) {
    Controller = gameManager->Player->GetComponent<ControllerInputManager>();
  }
}

void CameraManager::AddUpdate() {
  GameManager::AddTick(MulticastCallback::Make<&CameraManager::TickUpdate>(this), "CameraManager");
}

// Names the same method and object as AddUpdate; the two must stay matched for the entry to be
// found.
void CameraManager::RemoveUpdate() {
  GameManager::RemoveTick(MulticastCallback::Make<&CameraManager::TickUpdate>(this));
}

void CameraManager::CameraInputCheck() {
  if (!MainCamera) return;
  // A missing controller counts as no control, so the axes stay at zero until Init has found a
  // player.
  const bool control = Controller && Controller->CanControl;
  // Zero is written instead of skipping the update; otherwise the last mouse value would remain on
  // the axis after control is taken away.
  MainCamera->yAxis.inputValue = control ? zv::Input::GetAxis("Mouse Y") : 0.0f;
  MainCamera->xAxis.inputValue = control ? zv::Input::GetAxis("Mouse X") : 0.0f;
}

// The blend stays the brain's default until the next call, which is why CameraFocus sets one for
// each end of its shot.
void CameraManager::BlendModeChange(const zv::CameraBlendDefinition& blend) {
  if (CameraBrain) CameraBrain->defaultBlend = blend;
}

// Does nothing when the scene has no CameraManager, so callers need no check of their own.
void CameraManager::ChangeBlend(const zv::CameraBlendDefinition& blend) {
  if (zv::Ref<CameraManager> cm = Instance()) cm->BlendModeChange(blend);
}

void CameraManager::ChangeCameraUpdateMode(zv::CameraUpdateMethod method) {
  if (CameraBrain) CameraBrain->updateMethod = method;
}

void CameraManager::CameraRotateTo(float X) {
  if (MainCamera) MainCamera->SetXValue(X);
}

void CameraManager::Shake() {
  if (DefaultCameraShaker) DefaultCameraShaker->GenerateImpulse();
}

// Init overwrites gameManager and Controller, so values given to these two fields in scene data do
// not last.
ZV_REGISTER_COMPONENT(CameraManager, "CameraManager",
                      field("InitFromGameManager", &CameraManager::InitFromGameManager),
                      field("CameraBrain", &CameraManager::CameraBrain),
                      field("MainCamera", &CameraManager::MainCamera),
                      field("DefaultCameraShaker", &CameraManager::DefaultCameraShaker),
                      field("camera", &CameraManager::camera),
                      field("gameManager", &CameraManager::gameManager),
                      field("Controller", &CameraManager::Controller),
                      operation("Init", &CameraManager::Init),
                      operation("CameraInputCheck", &CameraManager::CameraInputCheck),
                      operation("ChangeCameraUpdateMode", &CameraManager::ChangeCameraUpdateMode),
                      operation("CameraRotateTo", &CameraManager::CameraRotateTo),
                      operation("Shake", &CameraManager::Shake));

}  // namespace game
