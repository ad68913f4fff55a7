/*
 * Both lookups go through the hit collider and give nullptr when there is none.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"

namespace zv {

Transform* RaycastHit::transform() const {
  return collider ? collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace zv
