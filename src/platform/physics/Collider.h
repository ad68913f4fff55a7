#pragma once
// Collider: the base of the shapes an object collides and is hit with (BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider).
//
// A collider joins the physics world when it becomes active-and-enabled and leaves it when it is
// disabled or destroyed. It belongs to the nearest enabled Rigidbody on its own object or above
// it; without one it is static. Static colliders may be moved by hand (their Transform): the next
// physics step, or Physics::SyncTransforms, moves them in the physics world too. The shape scales
// with the object's lossy scale; `center` is in the object's local space.
//
// A trigger (isTrigger) takes no part in collisions; it reports overlaps through OnTriggerEnter /
// OnTriggerExit on the components of both objects (see PhysicsWorld.h for the rules).

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/physics/ColliderShape.h"

namespace zv {

class Rigidbody;
struct ColliderBinding;

class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger = false;  // overlaps are reported, nothing collides with it
  glm::vec3 center{0.0f};  // shape centre in the object's local space

  // The rigidbody this collider moves with, or nullptr when it is static.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // The geometry, unscaled, in the object's local space.
  [[nodiscard]] virtual ColliderShape Shape() const = 0;

  // Joins the physics world.
  void OnEnable() final;
  // Leaves the physics world; triggers it overlapped report the exit (see PhysicsWorld.h).
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  ColliderBinding* binding_ = nullptr;  // owned by the PhysicsWorld while registered
};

}  // namespace zv
