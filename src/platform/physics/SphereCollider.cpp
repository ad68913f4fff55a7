/*
 * Describes the sphere to the physics world by kind and radius, the radius passed on in local
 * units, unscaled.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/reflect/Registration.h"

namespace zv {

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = radius;
  return s;
}

ZV_REGISTER_COMPONENT(SphereCollider, "SphereCollider", field("radius", &SphereCollider::radius));

}  // namespace zv
