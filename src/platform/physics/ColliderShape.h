#pragma once
// ColliderShape: what a collider's geometry is, in its object's own unscaled space, as plain data.
// The physics world builds the Bullet shape from it (scaled by the object's lossy scale) and
// rebuilds it whenever the description, the scale or the centre changes.

#include <string>

#include <glm/glm.hpp>

namespace zv {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  glm::vec3 size{1.0f};  // Box: full edge lengths
  float radius = 0.5f;   // Sphere, Capsule
  float height = 2.0f;   // Capsule: end to end, caps included
  int direction = 1;     // Capsule axis: 0 x, 1 y, 2 z
  std::string mesh;      // Mesh: the primitive's name (see MeshCollider.h)
  bool convex = false;   // Mesh: use its convex hull instead of the triangles

  // Same geometry (the physics world rebuilds the shape when this turns false).
  [[nodiscard]] bool operator==(const ColliderShape&) const = default;
};

}  // namespace zv
