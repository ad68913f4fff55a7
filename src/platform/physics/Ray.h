#pragma once
// Ray: a half-line from an origin along a direction, for ray casts and picking.

#include <glm/glm.hpp>

namespace zv {

struct Ray {
  glm::vec3 origin{0.0f};     // where the ray starts, world space
  glm::vec3 direction{0.0f};  // where it points (queries normalise it; zero length hits nothing)

  // The point `distance` along the normalised direction.
  [[nodiscard]] glm::vec3 GetPoint(float distance) const {
    const float len = glm::length(direction);
    return len > 0.0f ? origin + direction * (distance / len) : origin;
  }
};

}  // namespace zv
