/*
 * Describes the capsule to the physics world and registers its three fields by name. Values go out
 * unscaled and unclamped; scale is handled when PhysicsWorld builds the shape.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/reflect/Registration.h"

namespace zv {

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

ZV_REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider", field("radius", &CapsuleCollider::radius),
                      field("height", &CapsuleCollider::height),
                      field("direction", &CapsuleCollider::direction));

}  // namespace zv
