#pragma once
// NavGeometry (internal to the navigation module): the triangles a navigation mesh is built
// from, in world space, gathered from the static colliders of a scene.

#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/Asset.h"
#include "platform/reflect/LayerMask.h"

namespace zv {

class Collider;
class Scene;
struct PrimitiveMesh;

struct NavGeometry {
  std::vector<float> vertices;  // x, y, z per vertex, world space
  std::vector<int> triangles;   // three vertex indices per triangle, counter-clockwise from outside

  // The static colliders (no rigidbody, not triggers, active and enabled) on objects of `layers`
  // in `scene`: boxes, spheres, capsules and meshes at their world pose.
  [[nodiscard]] static NavGeometry FromScene(const Scene& scene, LayerMask layers);

  // Adds one collider's shape; an unknown mesh name adds nothing.
  void AddCollider(const Collider& collider);
  // Adds `mesh` placed by `toWorld`.
  void AddMesh(const PrimitiveMesh& mesh, const glm::mat4& toWorld);

  [[nodiscard]] int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
  [[nodiscard]] int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  [[nodiscard]] bool empty() const { return triangles.empty(); }
};

}  // namespace zv
