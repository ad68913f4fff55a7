/*
 * Plays a timed camera shot as a routine and hands control back at its end. Focus starts
 * FocusRoutine, which switches the virtual camera on, holds it and normally finishes by itself.
 * With EndManually it stops after the hold, and FocusEnd runs EndRoutine to finish the job. Both
 * endings share CameraOff and ReturnControl, so the camera goes off before the end event and the
 * controls follow.
 */
#include "level/CameraFocus.h"

#include "core/GameManager.h"
#include "level/CameraManager.h"
#include "level/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/reflect/Registration.h"

namespace game {
namespace {

void ShowSkipButton() {
  if (zv::Ref<UIManager> ui = UIManager::Instance(); ui && ui->skipLevelBtn) {
    ui->skipLevelBtn->SetActive(true);
  }
}

void Controls(bool on) {
  if (zv::Ref<GameManager> gm = GameManager::Instance()) gm->SetControlls(on);
}

// Null without a manager or player, in which case the shot's follow or look-at target is cleared.
zv::Transform* PlayerRoot() {
  zv::Ref<GameManager> gm = GameManager::Instance();
  return gm && gm->Player ? gm->Player->transform() : nullptr;
}

}  // namespace

void CameraFocus::Start() {
  if (VirtualCameraFocus) VirtualCameraFocus->gameObject()->SetActive(false);
}

// The skip button appears at once, before StartDelay has passed.
void CameraFocus::Focus() {
  ShowSkipButton();
  StartRoutine(FocusRoutine());
}

void CameraFocus::FocusEnd() {
  StartRoutine(EndRoutine());
}

void CameraFocus::CameraOff() {
  if (!VirtualCameraFocus) return;
  VirtualCameraFocus->gameObject()->SetActive(false);
  VirtualCameraFocus->priority = 0;
}

// Focus mode and input are set as opposites: OnControls true turns focus mode off and input on.
// The end event runs first, so these settings have the last word.
void CameraFocus::ReturnControl() {
  On_VirtualCameraFocus_End.Invoke();
  UIManager::FocusMode(!OnControls);
  Controls(OnControls);
}

// With delays of 1, 0.5 and 1 s (start, start event, end event) and a 5 s hold, the camera goes
// live at 1 s, the start event fires at 1.5, the camera goes off at 6.6 and control returns at
// 7.6.
zv::Routine CameraFocus::FocusRoutine() {
  co_await zv::Seconds(StartDelay);
  // Set before the camera is switched on, so the change to the shot uses this blend.
  CameraManager::ChangeBlend(BlendModeStart);
  if (VirtualCameraFocus) {
    VirtualCameraFocus->gameObject()->SetActive(true);
    VirtualCameraFocus->priority = Priority;
    if (FollowPlayer) VirtualCameraFocus->follow = PlayerRoot();
    if (LookAtPlayer) VirtualCameraFocus->lookAt = PlayerRoot();
  }
  UIManager::FocusMode(OffControls);
  Controls(!OffControls);
  co_await zv::Seconds(StartEventDelay);
  On_VirtualCameraFocus_Start.Invoke();
  co_await zv::Seconds(FocusTimer);
  // The end blend is in place 0.1 s before the camera goes off; a manual shot also leaves it ready
  // for FocusEnd.
  CameraManager::ChangeBlend(BlendModeEnd);
  co_await zv::Seconds(0.1);
  if (EndManually) co_return;
  CameraOff();
  co_await zv::Seconds(EndEventDelay);
  ReturnControl();
}

// Beyond the timed ending, this shows the skip button again and sets the object's active state.
zv::Routine CameraFocus::EndRoutine() {
  CameraOff();
  co_await zv::Seconds(EndEventDelay);
  ReturnControl();
  ShowSkipButton();
  gameObject()->SetActive(!DisableAtEnd);
}

ZV_REGISTER_COMPONENT(
    CameraFocus, "CameraFocus", field("FocusTimer", &CameraFocus::FocusTimer),
    field("Priority", &CameraFocus::Priority),
    field("BlendModeStart", &CameraFocus::BlendModeStart),
    field("BlendModeEnd", &CameraFocus::BlendModeEnd),
    field("OffControls", &CameraFocus::OffControls), field("OnControls", &CameraFocus::OnControls),
    field("StartDelay", &CameraFocus::StartDelay),
    field("StartEventDelay", &CameraFocus::StartEventDelay),
    field("EndEventDelay", &CameraFocus::EndEventDelay),
    field("EndManually", &CameraFocus::EndManually),
    field("VirtualCameraFocus", &CameraFocus::VirtualCameraFocus),
    field("FollowPlayer", &CameraFocus::FollowPlayer),
    field("LookAtPlayer", &CameraFocus::LookAtPlayer),
    field("DisableAtEnd", &CameraFocus::DisableAtEnd),
    field("On_VirtualCameraFocus_Start", &CameraFocus::On_VirtualCameraFocus_Start),
    field("On_VirtualCameraFocus_End", &CameraFocus::On_VirtualCameraFocus_End),
    operation("Focus", &CameraFocus::Focus), operation("FocusEnd", &CameraFocus::FocusEnd));

}  // namespace game
