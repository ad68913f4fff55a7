#pragma once
// CapsuleCollider: a capsule (a cylinder with half-sphere caps) along one local axis around
// `center`. The radius scales with the larger of the other two axes of the lossy scale, the height
// with its own.

#include "platform/physics/Collider.h"

namespace zv {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // local units [Limits: >= 0]
  float height = 2.0f;  // end to end, caps included; below 2 * radius it is a sphere
  int direction = 1;    // the axis: 0 x, 1 y, 2 z

  // The geometry for the physics world.
  [[nodiscard]] ColliderShape Shape() const override;
};

}  // namespace zv
