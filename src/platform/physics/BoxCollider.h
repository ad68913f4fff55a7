#pragma once
// BoxCollider: a box of edge lengths `size` around `center`.

#include "platform/physics/Collider.h"

namespace zv {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};  // full edge lengths, local units [Limits: >= 0]

  // The geometry for the physics world.
  [[nodiscard]] ColliderShape Shape() const override;
};

}  // namespace zv
