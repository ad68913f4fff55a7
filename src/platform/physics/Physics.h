#pragma once
// Physics: the physics of the current world, as static calls (each reaches the world's
// PhysicsWorld). Ray casts see the world as of the last physics step or
// SyncTransforms call; a collider moved by hand since then is found at its old place.

#include <limits>

#include <glm/glm.hpp>

#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/LayerMask.h"

namespace zv {

class Physics {
 public:
  // Every layer.
  static constexpr LayerMask kAllLayers{~0u};
  // No limit on a ray's length (capped at 1e7 m inside).
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Acceleration of every body that uses gravity, m/s^2; (0, -9.81, 0) by default.
  [[nodiscard]] static glm::vec3 gravity();
  static void SetGravity(glm::vec3 g);
  // Whether ray casts with QueryTriggerInteraction::UseGlobal hit triggers (true by default).
  [[nodiscard]] static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);

  // The nearest collider along the ray within maxDistance whose object's layer is in `mask`;
  // fills `hit`. A zero-length direction or maxDistance <= 0 hits nothing.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, LayerMask mask = kAllLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // The same along `ray`.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask mask = kAllLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Whether anything is hit, without the details.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                      float maxDistance = kInfinity, LayerMask mask = kAllLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Whether anything is hit along `ray`, without the details.
  static bool Raycast(const Ray& ray, float maxDistance = kInfinity, LayerMask mask = kAllLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Brings the physics world up to date with every Transform and field now, between steps.
  static void SyncTransforms();
};

}  // namespace zv
