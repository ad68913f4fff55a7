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

ZV_REGISTER_COMPONENT(MeshCollider, "MeshCollider", field("center", &MeshCollider::center),
                      field("mesh", &MeshCollider::mesh), field("convex", &MeshCollider::convex),
                      field("isTrigger", &MeshCollider::isTrigger));

}  // namespace zv
