#pragma once
// CameraState: what a virtual camera asks the rendering camera to show: a world pose and a lens.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zv {

struct CameraState {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees

  // `weight` of the way from `a` to `b`: position and lens linearly, rotation along the shorter
  // arc.
  [[nodiscard]] static CameraState Lerp(const CameraState& a, const CameraState& b, float weight) {
    CameraState s;
    s.position = glm::mix(a.position, b.position, weight);
    s.rotation = glm::slerp(a.rotation, b.rotation, weight);
    s.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * weight;
    return s;
  }
};

}  // namespace zv
