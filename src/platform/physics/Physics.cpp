/*
 * Forwards static calls to the PhysicsWorld of the current world and keeps no state of its own.
 * The Raycast overloads differ just in how the ray is given and whether details are wanted; all
 * end in one PhysicsWorld::Raycast.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/LayerMask.h"

namespace zv {
namespace {

// Looked up on each call, so a change of current world takes effect at the next one.
PhysicsWorld& Current() {
  return PhysicsWorld::Of(World::Current());
}

}  // namespace

glm::vec3 Physics::gravity() {
  return Current().gravity();
}

void Physics::SetGravity(glm::vec3 g) {
  Current().SetGravity(g);
}

bool Physics::queriesHitTriggers() {
  return Current().queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool value) {
  Current().SetQueriesHitTriggers(value);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
  // The direction need not be unit length: with (0, 0, 2) and maxDistance 5 the ray still reaches
  // 5 m, not 10.
  return Current().Raycast(Ray{origin, direction}, maxDistance, mask, q, &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
  return Current().Raycast(ray, maxDistance, mask, q, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction q) {
  return Current().Raycast(Ray{origin, direction}, maxDistance, mask, q, nullptr);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
  return Current().Raycast(ray, maxDistance, mask, q, nullptr);
}

void Physics::SyncTransforms() {
  Current().SyncTransforms();
}

}  // namespace zv
