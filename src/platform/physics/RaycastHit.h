#pragma once
// RaycastHit: what a ray cast struck. The collider pointer is valid for the frame of the query
// only; keep a Ref<Collider> to hold on to it.

#include <glm/glm.hpp>

namespace zv {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  glm::vec3 point{0.0f};         // where the ray met the surface, world space
  glm::vec3 normal{0.0f};        // unit surface normal there, facing the ray's origin
  float distance = 0.0f;         // from the ray's origin to `point`
  Collider* collider = nullptr;  // the collider hit

  // The hit collider's transform (nullptr when nothing was hit).
  [[nodiscard]] Transform* transform() const;
  // The rigidbody the hit collider belongs to, or nullptr for a static collider.
  [[nodiscard]] Rigidbody* rigidbody() const;
};

}  // namespace zv
