#pragma once
// Spins its object about the world vertical axis at 100 degrees per second of game time.

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"

namespace game {

class Rotate : public zv::Behaviour {
 public:
  glm::vec3 angle{0.0f};  // Euler degrees; its y grows as the object spins

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
