#include "core/TransformExtensions.h"

#include "platform/camera/Camera.h"
#include "platform/engine/Transform.h"

namespace game {

bool TransformExtensions::IsVisibleFrom(const zv::Transform* transform, const zv::Camera* camera) {
  if (!transform || !camera) return false;
  const glm::vec3 center = transform->position();
  const glm::vec3 extents = glm::abs(transform->localScale) * 0.5f;
  for (const glm::vec4& plane : camera->FrustumPlanes()) {
    const glm::vec3 n(plane);
    // The box corner farthest along the plane's normal: outside only if even it is behind.
    const float reach = glm::dot(glm::abs(n), extents);
    if (glm::dot(n, center) + plane.w + reach < 0) return false;
  }
  return true;
}

}  // namespace game
