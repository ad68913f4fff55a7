#pragma once
// PrimitiveMesh: the triangles of the built-in primitive meshes, by name ("cube", "sphere",
// "capsule", "cylinder", "plane"), in their own unit size (see physics/MeshCollider.h).

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

struct PrimitiveMesh {
  std::vector<glm::vec3> vertices;  // local space
  std::vector<int> indices;         // three per triangle, counter-clockwise seen from outside

  // The primitive of that name, or nullptr for an unknown name.
  [[nodiscard]] static const PrimitiveMesh* Find(std::string_view name);
  // The names Find knows, comma separated (for error messages).
  [[nodiscard]] static std::string_view KnownNames();
};

}  // namespace zv
