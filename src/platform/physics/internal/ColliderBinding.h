#pragma once
// ColliderBinding (internal to the physics module): a registered collider's Bullet side, owned by
// the PhysicsWorld. A collider is either a child shape of its rigidbody's body (solid colliders
// on a rigidbody) or a collision object of its own (static colliders and every trigger).

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ColliderShape.h"
#include "platform/physics/internal/ShapeBuilder.h"

namespace zv {

class Collider;
class Transform;
struct BodyBinding;

struct ColliderBinding {
  Collider* owner = nullptr;
  uint64_t serial = 0;  // registration order: sorts trigger pairs and keeps runs repeatable

  // What the Bullet shape was built from; a difference rebuilds it.
  ColliderShape desc;
  glm::vec3 scale{1.0f};
  glm::vec3 center{0.0f};
  bool convexOnly = false;
  BuiltShape built;

  bool isTrigger = false;                     // as placed in the world
  BodyBinding* body = nullptr;                // the rigidbody it moves with, or nullptr when static
  std::unique_ptr<btCollisionObject> object;  // own object (static or trigger), else nullptr

  // Own objects: the object's world pose last given to Bullet. Body children: the collider's
  // pose in its object's frame relative to the body's object (rotation, then position).
  glm::vec3 syncedPosition{0.0f};
  glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};

  // The last search for the rigidbody it belongs to, checked every step: its answer holds while
  // the same rigidbodies are registered (the world's count of their changes) and the collider's
  // chain of parents is the same, which it surely is while the world's hierarchy has not changed.
  uint64_t bodySearchChanges = 0;  // 0: never searched
  uint64_t bodySearchHierarchy = 0;
  std::vector<const Transform*> bodySearchChain;
  BodyBinding* bodySearchFound = nullptr;
};

}  // namespace zv
