#pragma once
// Camera: a perspective view looking down its object's forward (+z) axis.

#include <array>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/physics/Ray.h"

namespace zv {

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees [Limits: 0 < value < 180]
  float nearClip = 0.3f;
  float farClip = 1000.0f;

  // Width over height of the screen it draws to (the project's reference screen).
  [[nodiscard]] float aspect() const;
  [[nodiscard]] glm::mat4 projectionMatrix() const;
  // World to view space (right-handed view space looking down -z, as the projection expects).
  [[nodiscard]] glm::mat4 worldToCameraMatrix() const;
  // The six frustum planes (left, right, bottom, top, near, far) as (normal, distance) with
  // normals pointing inwards: a point p is inside when dot(n, p) + d >= 0 for all six.
  [[nodiscard]] std::array<glm::vec4, 6> FrustumPlanes() const;
  // The ray from the near plane through a screen point in pixels ((0, 0) top left, y down, the
  // project's screen size), with a unit direction.
  [[nodiscard]] Ray ScreenPointToRay(glm::vec2 screenPixels) const;
};

}  // namespace zv
