#pragma once
// Helpers the physics tests share: bare objects placed by hand, and frames of one fixed step.

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "support/TestWorld.h"

namespace zvtest {

// The step of a physics test frame (one fixed step each).
inline constexpr double kPhysicsStep = 0.02;

// Runs `n` frames of one fixed step each.
inline void Steps(TestWorld& tw, int n) {
  for (int i = 0; i < n; ++i) tw->Step(kPhysicsStep);
}

// An empty object at `position`, scaled by `scale`.
inline zv::GameObject* Object(TestWorld& tw, const char* name, glm::vec3 position,
                              glm::vec3 scale = glm::vec3(1.0f)) {
  zv::GameObject* o = tw->CreateGameObject(name);
  o->transform()->SetPosition(position);
  o->transform()->localScale = scale;
  return o;
}

}  // namespace zvtest
