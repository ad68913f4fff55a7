/*
 * Each physics step rebuilds the list of last grounded spots; when a character's collider enters,
 * ReturnPoint turns that list, or a fallback, into the position the character is moved to.
 */
#include "level/SafetyVolume.h"

#include "level/CharacterController.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registration.h"

namespace game {

void SafetyVolume::FixedUpdate() {
  // Rebuilt every step, so a character that is gone leaves no stale entry behind; both lists
  // keep their storage from step to step.
  world().FindObjectsOfType(characters_);
  seen_.clear();
  for (CharacterController* c : characters_) {
    if (c->m_IsGrounded) {
      seen_.emplace_back(c, c->transform()->position());
    } else if (const glm::vec3* old = GroundedAt(*c)) {
      // In the air the old spot is carried over; without this it would be lost on the first step
      // off the ground.
      seen_.emplace_back(c, *old);
    }
  }
  // Swapped only after the loop, because GroundedAt reads the previous step's list during it.
  std::swap(grounded_, seen_);
}

const glm::vec3* SafetyVolume::GroundedAt(const CharacterController& character) const {
  for (const auto& [c, at] : grounded_) {
    if (c == &character) return &at;
  }
  return nullptr;
}

glm::vec3 SafetyVolume::ReturnPoint(const CharacterController& character) const {
  if (const glm::vec3* at = GroundedAt(character)) return *at + glm::vec3(0.0f, Lift, 0.0f);
  if (Respawn) return Respawn->position();
  const glm::vec3 at = character.transform()->position();
  // Keeps x and z and takes the height from the volume: a volume at y = -10 gives y = -8.
  return {at.x, transform()->position().y + 2.0f, at.z};
}

void SafetyVolume::OnTriggerEnter(zv::Collider& other) {
  CharacterController* character = other.gameObject()->GetComponentInParent<CharacterController>();
  if (!character) return;
  const glm::vec3 back = ReturnPoint(*character);
  character->transform()->SetPosition(back);
  // Otherwise the speed gained in the fall would carry on from the new spot.
  if (zv::Rigidbody* body = character->GetComponent<zv::Rigidbody>()) body->SetVelocity({});
  zv::log::Info(character->gameObject()->name + " fell out of the level: put back on the ground");
}

ZV_REGISTER_COMPONENT(SafetyVolume, "SafetyVolume", field("Respawn", &SafetyVolume::Respawn),
                      field("Lift", &SafetyVolume::Lift));

}  // namespace game
