#pragma once
// SphereCollider: a sphere of `radius` around `center`; it scales with the largest axis of the
// lossy scale.

#include "platform/physics/Collider.h"

namespace zv {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // local units [Limits: >= 0]

  // The geometry for the physics world.
  [[nodiscard]] ColliderShape Shape() const override;
};

}  // namespace zv
