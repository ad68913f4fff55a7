#include "platform/physics/Collider.h"

#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BodyBinding.h"
#include "platform/physics/internal/ColliderBinding.h"
#include "platform/reflect/Registration.h"

namespace zv {

Collider::~Collider() {
  // Normally OnDisable has left the world already; this is the safety net, without callbacks.
  if (binding_) {
    if (PhysicsWorld* p = world().GetSystem<PhysicsWorld>()) p->RemoveCollider(*this, true);
  }
}

Rigidbody* Collider::attachedRigidbody() const {
  if (binding_) return binding_->body ? binding_->body->owner : nullptr;
  // Not in the world: the rigidbody it would join.
  for (const Transform* t = transform(); t; t = t->parent()) {
    for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>()) {
      if (rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

void Collider::OnEnable() {
  PhysicsWorld::Of(world()).AddCollider(*this);
}

void Collider::OnDisable() {
  if (binding_) PhysicsWorld::Of(world()).RemoveCollider(*this);
}

// Declared once here for every collider shape: the registry reaches them through the base chain.
ZV_REGISTER_COMPONENT(Collider, "Collider", field("center", &Collider::center),
                      field("isTrigger", &Collider::isTrigger));

}  // namespace zv
