#include "level/SafetyVolume.h"

#include "level/CharacterController.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registration.h"

namespace game {

void SafetyVolume::FixedUpdate() {
  // Rebuilt every step, so a character that is gone leaves no stale entry behind.
  std::unordered_map<const CharacterController*, glm::vec3> seen;
  for (CharacterController* c : world().FindObjectsOfType<CharacterController>()) {
    const auto old = grounded_.find(c);
    if (c->m_IsGrounded) {
      seen[c] = c->transform()->position();
    } else if (old != grounded_.end()) {
      seen[c] = old->second;
    }
  }
  grounded_ = std::move(seen);
}

glm::vec3 SafetyVolume::ReturnPoint(const CharacterController& character) const {
  if (const auto it = grounded_.find(&character); it != grounded_.end()) {
    return it->second + glm::vec3(0.0f, Lift, 0.0f);
  }
  if (Respawn) return Respawn->position();
  const glm::vec3 at = character.transform()->position();
  return {at.x, transform()->position().y + 2.0f, at.z};
}

void SafetyVolume::OnTriggerEnter(zv::Collider& other) {
  CharacterController* character = other.gameObject()->GetComponentInParent<CharacterController>();
  if (!character) return;
  const glm::vec3 back = ReturnPoint(*character);
  character->transform()->SetPosition(back);
  if (zv::Rigidbody* body = character->GetComponent<zv::Rigidbody>()) body->SetVelocity({});
  zv::log::Info(character->gameObject()->name + " fell out of the level: put back on the ground");
}

ZV_REGISTER_COMPONENT(SafetyVolume, "SafetyVolume", field("Respawn", &SafetyVolume::Respawn),
                      field("Lift", &SafetyVolume::Lift));

}  // namespace game
