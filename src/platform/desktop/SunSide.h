#pragma once
// SunSide: whether the sun lights any of a primitive's surface that the camera sees. A flat face
// turned from the sun gets none of its light whatever the shadow map says, so the 3D view draws
// such surfaces (a ceiling, the walls with the sun behind them) with a program that does not look
// the shadow map up: on a software rasteriser that look-up is among the dearest parts of shading.

#include <string_view>

#include <glm/glm.hpp>

namespace zv {

class SunSide {
 public:
  // Angles this close to edge-on (as the cosine) count as lit, so rounding never darkens a face.
  static constexpr float kMargin = 1e-3f;

  // False only when `mesh` (a primitive's name) is made of flat faces and each face the camera at
  // `camera` can see at `model` is turned from `toLight` (unit, towards the sun). Round shapes, and
  // matrices that flatten the mesh, are always lit. `twoSided`: faces are drawn from both sides,
  // each lit on the side the camera is on.
  [[nodiscard]] static bool Lit(std::string_view mesh, const glm::mat4& model, bool twoSided,
                                const glm::vec3& toLight, const glm::vec3& camera);
};

}  // namespace zv
