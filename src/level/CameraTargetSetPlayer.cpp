/*
 * Each enabling starts a routine that looks for the game manager once a frame, then goes from its
 * Player through CharacterController to m_Character and hands that model's transform to the
 * virtual camera.
 */
#include "level/CameraTargetSetPlayer.h"

#include "core/GameManager.h"
#include "level/CharacterController.h"
#include "platform/animation/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/reflect/Registration.h"

namespace game {

void CameraTargetSetPlayer::OnEnable() {
  StartRoutine(PointAtPlayer());
}

zv::Routine CameraTargetSetPlayer::PointAtPlayer() {
  while (!GameManager::Instance()) co_await zv::NextFrame();
  auto* cam = GetComponent<zv::VirtualCamera>();
  zv::Ref<GameManager> gm = GameManager::Instance();
  CharacterController* character =
      gm->Player ? gm->Player->GetComponent<CharacterController>() : nullptr;
  zv::Transform* model =
      character && character->m_Character ? character->m_Character->transform() : nullptr;
  if (!cam) co_return;
  // A gap anywhere in that chain leaves model null, and the null is still written, replacing
  // whatever target the camera had.
  if (SetFollow) cam->follow = model;
  if (SetLookAt) cam->lookAt = model;
}

ZV_REGISTER_COMPONENT(CameraTargetSetPlayer, "CameraTargetSetPlayer",
                      field("SetFollow", &CameraTargetSetPlayer::SetFollow),
                      field("SetLookAt", &CameraTargetSetPlayer::SetLookAt));

}  // namespace game
