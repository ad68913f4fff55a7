#pragma once
// ShapeBuilder (internal to the physics module): Bullet shapes from collider descriptions, with
// the object's lossy scale baked in.

#include <memory>
#include <string>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include "platform/physics/ColliderShape.h"

namespace zv {

// A Bullet shape with the data it points into.
struct BuiltShape {
  std::unique_ptr<btTriangleMesh> triangles;  // declared first: the shape refers to it
  std::unique_ptr<btCollisionShape> shape;
  float volume = 0.0f;  // m^3, weights the centre of mass of a body of several colliders
};

class ShapeBuilder {
 public:
  // The shape of `desc` scaled by `scale` (its absolute value). A mesh becomes its convex hull
  // when `convexOnly` (a collider on a rigidbody) or desc.convex; an unknown mesh logs an error
  // naming `owner` (the object's path) and yields an empty shape.
  [[nodiscard]] static BuiltShape Build(const ColliderShape& desc, const glm::vec3& scale,
                                        bool convexOnly, const std::string& owner);
};

}  // namespace zv
