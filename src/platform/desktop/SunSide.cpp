#include "platform/desktop/SunSide.h"

#include <cmath>

namespace zv {
namespace {

// Whether the face through `local` (a point of it, in the mesh's space) with outward normal
// `localNormal` can be seen lit.
bool SunLightsFace(const glm::mat4& model, const glm::mat3& normals, const glm::vec3& local,
                   const glm::vec3& localNormal, bool twoSided, const glm::vec3& toLight,
                   const glm::vec3& camera) {
  glm::vec3 n = normals * localNormal;
  const float length = glm::length(n);
  if (!(length > 0.0f)) return true;
  n /= length;
  // The camera's height over the face's plane, in metres: below it, a one-sided face is culled.
  const float seen = glm::dot(n, camera - glm::vec3(model * glm::vec4(local, 1.0f)));
  if (std::abs(seen) < SunSide::kMargin) return true;  // edge-on: either side may show
  if (seen < 0.0f) {
    if (!twoSided) return false;
    n = -n;  // lit on the side the camera sees
  }
  return glm::dot(n, toLight) > -SunSide::kMargin;
}

}  // namespace

bool SunSide::Lit(std::string_view mesh, const glm::mat4& model, bool twoSided,
                  const glm::vec3& toLight, const glm::vec3& camera) {
  const glm::mat3 linear(model);
  const float det = glm::determinant(linear);
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return true;
  // Normals go through the inverse transpose, which keeps them outward under mirroring too.
  const glm::mat3 normals = glm::transpose(glm::inverse(linear));
  if (mesh == "plane") {
    return SunLightsFace(model, normals, glm::vec3(0.0f), glm::vec3(0, 1, 0), twoSided, toLight,
                         camera);
  }
  if (mesh != "cube") return true;
  for (int axis = 0; axis < 3; ++axis) {
    for (const float side : {-1.0f, 1.0f}) {
      glm::vec3 normal(0.0f);
      normal[axis] = side;
      if (SunLightsFace(model, normals, normal * 0.5f, normal, twoSided, toLight, camera))
        return true;
    }
  }
  return false;
}

}  // namespace zv
