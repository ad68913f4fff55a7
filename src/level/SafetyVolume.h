#pragma once
// A trigger volume below the floor that catches a character who fell out of the level: she is put
// back where she last stood on the ground, at rest. Characters it never saw grounded go to the
// volume's `Respawn` object, or straight up above the point where they fell in.

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"

namespace zv {
class Transform;
}

namespace game {

class CharacterController;

class SafetyVolume : public zv::Behaviour {
 public:
  zv::Ref<zv::Transform> Respawn;  // optional: where a character without a grounded spot goes
  float Lift = 0.05f;              // metres above the remembered spot she is put back at

  // Where `character` would be put back now.
  [[nodiscard]] glm::vec3 ReturnPoint(const CharacterController& character) const;

 protected:
  void FixedUpdate() override;
  void OnTriggerEnter(zv::Collider& other) override;

 private:
  // Where the character last stood on the ground, or nullptr.
  [[nodiscard]] const glm::vec3* GroundedAt(const CharacterController& character) const;

  // Each character's last grounded spot (a handful of characters: a list is quickest).
  std::vector<std::pair<const CharacterController*, glm::vec3>> grounded_;
  std::vector<std::pair<const CharacterController*, glm::vec3>> seen_;  // the step's new list
  std::vector<CharacterController*> characters_;                        // the step's search
};

}  // namespace game
