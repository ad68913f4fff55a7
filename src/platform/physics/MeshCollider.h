#pragma once
// MeshCollider: the surface of a mesh. For now the mesh is a primitive named "cube", "sphere",
// "capsule", "cylinder" or "plane" (the unit primitives: a 1 m cube, a 0.5 m radius sphere, a
// 2 m capsule and cylinder of 0.5 m radius along y, a 10 m x 10 m plane facing +y), shifted by
// `center` and scaled exactly by the lossy scale. A static mesh collider is its triangles (hollow:
// a ray from inside hits the inner face); one on a Rigidbody, or with `convex` set, is the convex
// hull of its vertices. An unknown name logs an error when the shape is built and collides with
// nothing.

#include <string>

#include "platform/physics/Collider.h"

namespace zv {

class MeshCollider : public Collider {
 public:
  std::string mesh = "cube";  // primitive name
  bool convex = false;        // the convex hull instead of the triangles

  // The geometry for the physics world.
  [[nodiscard]] ColliderShape Shape() const override;
};

}  // namespace zv
