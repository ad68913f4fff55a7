/*
 * Eases the weight of the look-at solver up while the camera is outside a cone around the
 * character's forward axis, and back down when it is inside or the player is moving. The work is
 * done in TickUpdate, which runs from the GameManager's tick between AddUpdate and RemoveUpdate.
 */
#include "level/LookAtIKHandler.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/ik/LookAtIK.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registration.h"

namespace game {

void LookAtIKHandler::Start() {
  LIK = GetComponent<zv::LookAtIK>();
  zv::Ref<GameManager> gm = GameManager::Instance();
  if (gm && gm->Player) PlayerBody = gm->Player->gameObject()->GetComponent<zv::Rigidbody>();
}

void LookAtIKHandler::AddUpdate() {
  GameManager::AddTick(MulticastCallback::Make<&LookAtIKHandler::TickUpdate>(this),
                       "LookAtIKHandler");
}

void LookAtIKHandler::RemoveUpdate() {
  GameManager::RemoveTick(MulticastCallback::Make<&LookAtIKHandler::TickUpdate>(this));
}

void LookAtIKHandler::TickUpdate() {
  float angle = 0;
  if (camera) {
    const glm::vec3 toCamera = camera->transform()->position() - transform()->position();
    if (glm::length(toCamera) > 1e-6f) {
      // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
      // hence the clamp.
      const float c = glm::dot(glm::normalize(transform()->forward()), glm::normalize(toCamera));
      angle = glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
    }
  }
  // viewAngle is the full cone: 90 sets look from 45 degrees off the forward axis. Without a
  // camera the angle stays 0.
  look = angle >= viewAngle * 0.5f;
  float target = look ? 1.0f : 0.0f;
  // Moving faster than 1 unit per second overrides the angle.
  if (PlayerBody && glm::length(PlayerBody->velocity()) > 1.0f) {
    target = 0;
    look = false;
  }
  // At 2 per second, a full change of weight takes half a second, so the head does not snap.
  w = zv::MoveTowards(w, target, 2.0f * zv::Time::deltaTime());
  if (LIK) LIK->weight = w;
}

ZV_REGISTER_COMPONENT(LookAtIKHandler, "LookAtIKHandler", field("camera", &LookAtIKHandler::camera),
                      field("viewAngle", &LookAtIKHandler::viewAngle),
                      field("LIK", &LookAtIKHandler::LIK), field("look", &LookAtIKHandler::look),
                      field("w", &LookAtIKHandler::w));

}  // namespace game
