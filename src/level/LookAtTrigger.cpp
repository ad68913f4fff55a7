/*
 * Matches the arriving body against the trigger tags, turns the lookers and then invokes the enter
 * event; leaving just invokes the exit event. No state is kept between entries, so the lookers do
 * not follow a body that moves about inside.
 */
#include "level/LookAtTrigger.h"

#include <algorithm>

#include "level/TriggerTagMatch.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/reflect/Registration.h"

namespace game {

void LookAtTrigger::TurnToward(zv::Transform& looker, const glm::vec3& body) const {
  // Direction and starting rotation are read from the volume's transform, not from the looker's.
  const glm::vec3 dir = body - transform()->position();
  if (glm::length(dir) < 1e-6f) return;
  glm::quat facing = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
  // Only the turn about the vertical axis stays.
  facing.x = 0.0f;
  facing.z = 0.0f;
  // Dropping x and z leaves the quaternion shorter than unit length, so it is scaled back for the
  // slerp; when almost nothing is left to scale, the identity stands in.
  facing = glm::length(facing) > 1e-6f ? glm::normalize(facing) : glm::quat(1, 0, 0, 0);
  // 100 x the frame time: a full turn at any frame of 0.01 s or more.
  const float t = std::clamp(100.0f * zv::Time::deltaTime(), 0.0f, 1.0f);
  looker.SetRotation(glm::slerp(transform()->rotation(), facing, t));
}

void LookAtTrigger::OnTriggerEnter(zv::Collider& other) {
  zv::GameObject* body = BodyOf(other);
  const int hits = MatchingTags(TriggerTags, *body);
  for (int i = 0; i < hits; ++i) {
    // With an empty event the lookers are not turned either.
    if (OnVolumeEnterEvent.empty()) continue;
    for (const zv::Ref<zv::Transform>& looker : Looker) {
      if (looker) TurnToward(*looker, body->transform()->position());
    }
    OnVolumeEnterEvent.Invoke();
  }
}

void LookAtTrigger::OnTriggerExit(zv::Collider& other) {
  const int hits = MatchingTags(TriggerTags, *BodyOf(other));
  for (int i = 0; i < hits; ++i) OnVolumeExitEvent.Invoke();
}

ZV_REGISTER_COMPONENT(LookAtTrigger, "LookAtTrigger",
                      field("TriggerTags", &LookAtTrigger::TriggerTags),
                      field("Looker", &LookAtTrigger::Looker),
                      field("OnVolumeEnterEvent", &LookAtTrigger::OnVolumeEnterEvent),
                      field("OnVolumeExitEvent", &LookAtTrigger::OnVolumeExitEvent));

}  // namespace game
