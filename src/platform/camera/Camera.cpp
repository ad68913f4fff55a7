/*
 * Turns the object's pose and the lens fields into matrices, frustum planes and screen rays.
 * FrustumPlanes multiplies the projection and view matrices, so its planes come out in world
 * space; ScreenPointToRay goes the other way, straight from the pose, without inverting a matrix.
 * Nothing is cached, so results follow the current pose and settings.
 */
#include "platform/camera/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace zv {

float Camera::aspect() const {
  const ProjectSettings& p = world().project();
  return p.screenHeight > 0 ? static_cast<float>(p.screenWidth) / static_cast<float>(p.screenHeight)
                            : 16.0f / 9.0f;
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // The camera looks down its +z; view space looks down -z, hence the flip.
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform()->position()) *
                         glm::mat4_cast(transform()->rotation());
  // A point 5 units ahead is (0, 0, 5) in the camera's frame and (0, 0, -5) in view space.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

std::array<glm::vec4, 6> Camera::FrustumPlanes() const {
  const glm::mat4 m = projectionMatrix() * worldToCameraMatrix();
  auto row = [&m](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  // Inside means -w <= x <= w in clip space, and likewise for y and z; w + x >= 0 gives row(3) +
  // row(0) as the left plane.
  std::array<glm::vec4, 6> planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                     row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  // Dividing by the normal's length makes dot(n, p) + d a distance in world units.
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPixels) const {
  const ProjectSettings& p = world().project();
  const glm::vec2 size(p.screenWidth > 0 ? p.screenWidth : 1,
                       p.screenHeight > 0 ? p.screenHeight : 1);
  // Normalised device coordinates: -1..1 left to right and bottom to top.
  const glm::vec2 ndc(2.0f * screenPixels.x / size.x - 1.0f, 1.0f - 2.0f * screenPixels.y / size.y);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // In the camera's own frame: x right, y up, z forward.
  const glm::vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
  const glm::quat rot = transform()->rotation();
  Ray ray;
  // local has z = 1, so scaling it by nearClip puts the origin on the near plane.
  ray.origin = transform()->position() + rot * (local * nearClip);
  ray.direction = glm::normalize(rot * local);
  return ray;
}

ZV_REGISTER_COMPONENT(Camera, "Camera", field("fieldOfView", &Camera::fieldOfView),
                      field("nearClip", &Camera::nearClip), field("farClip", &Camera::farClip));

}  // namespace zv
