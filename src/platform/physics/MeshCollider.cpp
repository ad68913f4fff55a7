/*
 * Passes on the mesh's name and convex flag; the geometry is built from them later, in
 * PhysicsWorld::BuildShape.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/reflect/Registration.h"

namespace zv {

ColliderShape MeshCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.mesh = mesh;
  s.convex = convex;
  return s;
}

ZV_REGISTER_COMPONENT(MeshCollider, "MeshCollider", field("mesh", &MeshCollider::mesh),
                      field("convex", &MeshCollider::convex));

}  // namespace zv
