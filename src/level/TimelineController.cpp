/*
 * Prepares a cut-scene's bindings and passes its player on to the TimelineManager, which starts
 * it. PlayerSet matches tracks by name and replaces their authored bindings with the level's live
 * objects. It can also be run on its own as a registered operation.
 */
#include "level/TimelineController.h"

#include "core/GameManager.h"
#include "level/CameraManager.h"
#include "level/CharacterController.h"
#include "level/TimelineManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

void TimelineController::Play() {
  // Binding comes first because the manager starts the director at once. It happens even if no
  // manager is then found.
  if (SetPlayer) PlayerSet();
  zv::Ref<TimelineManager> manager = TimelineManager::Instance();
  if (!manager) {
    zv::log::Warning("TimelineController on " + gameObject()->Path() +
                     " found no TimelineManager to start its cut-scene");
    return;
  }
  manager->PlayFromTimelines(cutscenePlayer.Get());
}

void TimelineController::PlayerSet() {
  zv::CutscenePlayer* director = cutscenePlayer.Get();
  // A missing player or asset means there is nothing to bind; PlayFromTimelines likewise ignores a
  // null player.
  if (!director || !director->asset) return;
  for (const zv::TrackData& track : director->asset->tracks) {
    // The match is exact and case-sensitive, and the loop goes on after a hit, so several tracks
    // named "Player" are each handled.
    if (track.name == "Player") {
      zv::Ref<GameManager> gm = GameManager::Instance();
      CharacterController* body =
          gm && gm->Player ? gm->Player->gameObject()->GetComponent<CharacterController>()
                           : nullptr;
      // Without a teacher to bind, the authored binding stays.
      if (body && body->m_Character)
        director->SetGenericBinding(track.name, body->m_Character.Get());
    } else if (track.name == "Camera") {
      zv::Ref<CameraManager> cameras = CameraManager::Instance();
      // Without a camera brain the track keeps its authored binding.
      if (cameras && cameras->CameraBrain) {
        director->SetGenericBinding(track.name, cameras->CameraBrain.Get());
      }
    }
  }
}

ZV_REGISTER_COMPONENT(TimelineController, "TimelineController",
                      field("SetPlayer", &TimelineController::SetPlayer),
                      field("cutscenePlayer", &TimelineController::cutscenePlayer),
                      operation("Play", &TimelineController::Play),
                      operation("PlayerSet", &TimelineController::PlayerSet));

}  // namespace game
