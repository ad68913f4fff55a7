#pragma once
// BodyBinding (internal to the physics module): a registered rigidbody's Bullet body, owned by the
// PhysicsWorld, with the colliders that make up its shape and the settings last applied to it.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/RigidbodyConstraints.h"

namespace zv {

class Rigidbody;
struct ColliderBinding;

struct BodyBinding {
  Rigidbody* owner = nullptr;
  uint64_t serial = 0;
  std::unique_ptr<btRigidBody> body;
  // The body's shape when it is not a single collider's own shape (several colliders, a turned
  // one, or none at all).
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderBinding*> solids;    // compound children, in order (or the one shape)
  std::vector<ColliderBinding*> triggers;  // own objects that follow the body
  glm::vec3 centerOfMass{0.0f};            // in the object's rotated, unscaled frame
  bool inWorld = false;

  // Settings as last applied to Bullet.
  float mass = 0.0f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float drag = -1.0f;
  float angularDrag = -1.0f;

  // The object's world pose as last written to or read from its Transform.
  glm::vec3 syncedPosition{0.0f};
  glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace zv
