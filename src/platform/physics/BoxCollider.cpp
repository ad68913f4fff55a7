/*
 * Describes the box to the physics world by its unscaled edge lengths, and registers `size` by
 * name.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/reflect/Registration.h"

namespace zv {

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size;
  return s;
}

ZV_REGISTER_COMPONENT(BoxCollider, "BoxCollider", field("size", &BoxCollider::size));

}  // namespace zv
