/*
 * Turns a scene's static colliders into one triangle soup in world space. FromScene picks the
 * colliders, PlaceShape matches each shape with a unit primitive and a local matrix, and AddMesh
 * transforms and appends the result. All shapes share the same two growing arrays, so each new
 * shape's indices are offset by the vertices already there.
 */
#include "platform/navigation/NavGeometry.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/geometry/PrimitiveMesh.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/LayerMask.h"

namespace zv {
namespace {

// The unit primitive and where it goes in the collider's own space.
struct Placed {
  const PrimitiveMesh* mesh = nullptr;
  glm::mat4 local{1.0f};
};

Placed PlaceShape(const ColliderShape& s, const glm::vec3& center) {
  const glm::mat4 at = glm::translate(glm::mat4(1.0f), center);
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      return {PrimitiveMesh::Find("cube"), glm::scale(at, glm::abs(s.size))};
    case ColliderShape::Kind::Sphere:
      return {PrimitiveMesh::Find("sphere"), glm::scale(at, glm::vec3(2.0f * std::abs(s.radius)))};
    case ColliderShape::Kind::Capsule: {
      // The unit capsule stands along y, 2 m tall with 0.5 m caps; its caps stretch with the
      // height, which is close enough for walking around it.
      const float r = std::abs(s.radius);
      // The height never drops below the diameter: radius 0.5 and height 0.4 give h = 1, so the 2
      // m unit capsule is scaled by 0.5 to 1 m.
      const float h = std::max(std::abs(s.height), 2.0f * r);
      glm::mat4 axis(1.0f);
      if (s.direction == 0) axis = glm::rotate(axis, glm::radians(-90.0f), glm::vec3(0, 0, 1));
      if (s.direction == 2) axis = glm::rotate(axis, glm::radians(90.0f), glm::vec3(1, 0, 0));
      // Read right to left: the scale stretches the capsule along its own y, then the axis turn
      // lays it along x or z, then it moves to the center. Scaling after the turn would stretch
      // the wrong axis.
      return {PrimitiveMesh::Find("capsule"),
              glm::scale(at * axis, glm::vec3(2 * r, h / 2, 2 * r))};
    }
    case ColliderShape::Kind::Mesh:
      return {PrimitiveMesh::Find(s.mesh), at};
  }
  // A kind without a case gets a null mesh, which AddCollider skips.
  return {};
}

}  // namespace

NavGeometry NavGeometry::FromScene(const Scene& scene, LayerMask layers) {
  NavGeometry g;
  for (GameObject* root : scene.roots()) {
    for (Collider* c : root->GetComponentsInChildren<Collider>()) {
      if (!c->isActiveAndEnabled() || c->isTrigger || c->attachedRigidbody()) continue;
      if (!layers.Contains(c->gameObject()->layer)) continue;
      g.AddCollider(*c);
    }
  }
  return g;
}

void NavGeometry::AddCollider(const Collider& collider) {
  const Placed p = PlaceShape(collider.Shape(), collider.center);
  if (!p.mesh) return;
  AddMesh(*p.mesh, collider.transform()->localToWorldMatrix() * p.local);
}

void NavGeometry::AddMesh(const PrimitiveMesh& mesh, const glm::mat4& toWorld) {
  // Must be read before the vertices go in: with 8 already stored, the mesh's index 2 becomes 10.
  const int first = vertexCount();
  for (const glm::vec3& v : mesh.vertices) {
    const glm::vec3 w = glm::vec3(toWorld * glm::vec4(v, 1.0f));
    vertices.insert(vertices.end(), {w.x, w.y, w.z});
  }
  // A mirroring placement (a negative scale) turns the faces inside out: keep them outward.
  const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
  // Adding to i, not subtracting from the unsigned size, keeps an empty list from wrapping around.
  // Leftover indices are dropped: 7 indices give two triangles.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const int a = first + mesh.indices[i];
    const int b = first + mesh.indices[i + 1];
    const int c = first + mesh.indices[i + 2];
    if (mirrored) {
      triangles.insert(triangles.end(), {a, c, b});
    } else {
      triangles.insert(triangles.end(), {a, b, c});
    }
  }
}

}  // namespace zv
