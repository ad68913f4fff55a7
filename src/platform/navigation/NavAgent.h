#pragma once
// NavAgent: a walker on the navigation mesh. Given a destination it plans a route (see NavCrowd:
// Detour's crowd), steers along it, slows to a stop within `stoppingDistance` of the end, and
// avoids the other agents. Each physics step (after FixedUpdate and the physics step) it moves
// its object to its new place when `updatePosition` is on and turns it toward where it walks
// when `updateRotation` is on.
//
// When its object is moved by hand (updatePosition on), the agent follows along the mesh surface
// at the next step; `Warp` puts it anywhere on the mesh at once. An agent made before the mesh
// exists, or whose mesh is rebuilt, joins it at the next step where its object stands (keeping
// its destination).

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/navigation/NavPathStatus.h"

namespace zv {

class NavigationSystem;
class ReadContext;

class NavAgent : public Behaviour {
 public:
  float speed = 3.5f;             // top speed, m/s [Limits: >= 0]
  float angularSpeed = 120.0f;    // turn rate with updateRotation, degrees/s [Limits: >= 0]
  float acceleration = 8.0f;      // m/s^2 [Limits: >= 0]
  float radius = 0.5f;            // kept from the other agents, metres [Limits: > 0]
  float height = 2.0f;            // metres [Limits: > 0]
  float stoppingDistance = 0.0f;  // stops this far before the end of its route, metres
  bool isStopped = false;         // keeps its route but stands still
  bool updatePosition = true;     // its object goes where the agent walks
  bool updateRotation = false;    // its object turns toward where the agent walks

  // Where it walks to (its own position until one is set).
  [[nodiscard]] glm::vec3 destination() const { return destination_; }
  // Plans a route to `point`; false when the point is off the mesh (the agent then has no route).
  bool SetDestination(const glm::vec3& point);
  // Drops the route; the agent slows to a stop.
  void ResetPath();
  // Puts the agent on the mesh at `position` at once (its object too); false when the position is
  // off the mesh or there is no mesh, and then nothing moves.
  bool Warp(const glm::vec3& position);

  // Metres along the route to its end; infinity without a route or while one is planned.
  [[nodiscard]] float remainingDistance() const;
  // The velocity it wants along its route, after avoiding the other agents (m/s).
  [[nodiscard]] glm::vec3 desiredVelocity() const;
  // The velocity it moved at in the last step (m/s).
  [[nodiscard]] glm::vec3 velocity() const;
  // Whether a route is being planned. A destination asked for while a long route is still
  // being planned is taken once that plan is done.
  [[nodiscard]] bool pathPending() const;
  // Whether there is a route to follow (while a new one is planned: the one it walks on).
  [[nodiscard]] bool hasPath() const;
  // Complete, partial (it ends at the reachable point nearest to the destination) or invalid.
  // While a new route is planned, the status of the route it walks on, as it last stood.
  [[nodiscard]] NavPathStatus pathStatus() const;
  // Whether it stands on the navigation mesh.
  [[nodiscard]] bool isOnNavMesh() const;
  // Where the agent itself is (its object too when updatePosition is on).
  [[nodiscard]] glm::vec3 nextPosition() const;

  // "" when every value is within its limits, else what is wrong ("radius must be > 0").
  [[nodiscard]] std::string Problem() const;
  // Values out of their limits are content warnings (the agent then walks with them clamped).
  void CheckContent(ReadContext& ctx, const std::string& path) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  int crowdIndex_ = -1;  // in the system's crowd; -1 when not in it
  glm::vec3 destination_{0.0f};
  bool hasDestination_ = false;  // a destination was set and not reset
  glm::vec3 written_{0.0f};      // where the agent last put its object
};

}  // namespace zv
