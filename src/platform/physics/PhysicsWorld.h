#pragma once
// PhysicsWorld: the world system that owns the Bullet world of one World, built with the world.
//
// Each fixed step (FixedStep, after FixedUpdate) runs, in order:
//   1 SyncTransforms     fields changed on rigidbodies and colliders are applied; static colliders,
//                        triggers and kinematic bodies take their Transform's pose; a dynamic body
//                        whose Transform was moved by hand is teleported there; pending
//                        MovePosition / MoveRotation calls land
//   2 Bullet             one step of exactly dt, no substeps (the same input gives the same run)
//   3 WriteBack          dynamic bodies' poses go to their Transforms
//   4 Triggers           overlaps that began give OnTriggerEnter, those that ended OnTriggerExit
//
// Trigger rules. A pair of colliders overlaps when at least one is a trigger, at least one moves
// with a rigidbody (dynamic or kinematic) and their shapes touch as the step's collision pass saw
// them. Each callback goes to every active-and-enabled component of the collider's object, and of
// its rigidbody's object when that is another one, with the other collider as argument: so both
// sides hear of it once. A collider that is disabled or destroyed while overlapping ends its
// pairs at once: the other side's components get OnTriggerExit(that collider) right then, from
// inside the disable (the collider is still alive); its own object's components get nothing.
// Callbacks may enable, disable or destroy anything.
//
// Queries (Raycast) see the world as of the last step or SyncTransforms call.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/WorldSystem.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/LayerMask.h"

class btDiscreteDynamicsWorld;

namespace zv {

class Collider;
class Rigidbody;
class World;
struct BodyBinding;
struct ColliderBinding;

class PhysicsWorld final : public WorldSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world's physics.
  [[nodiscard]] static PhysicsWorld& Of(World& world);

  // Acceleration of every body that uses gravity, m/s^2; (0, -9.81, 0) by default.
  [[nodiscard]] glm::vec3 gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& g);
  // Whether queries with QueryTriggerInteraction::UseGlobal report triggers (true by default).
  [[nodiscard]] bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }

  // The nearest collider along `ray` within `maxDistance` whose object's layer is in `mask`;
  // fills `hit` (when given) and returns true. A zero direction or maxDistance <= 0 finds
  // nothing. [Limits: maxDistance is capped at 1e7 m]
  bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggerInteraction q,
               RaycastHit* hit) const;
  // Step 1 of FixedStep alone: brings Bullet up to date with the Transforms and fields.
  void SyncTransforms();

  // One physics step (see the top of this file).
  void FixedStep(World& world, double dt) override;

  // The Bullet world itself, for benchmarks and debugging tools; do not add objects to it.
  [[nodiscard]] btDiscreteDynamicsWorld& bulletWorld();
  // Registered rigidbodies and colliders (tools and tests).
  [[nodiscard]] size_t bodyCount() const { return bodies_.size(); }
  [[nodiscard]] size_t colliderCount() const { return colliders_.size(); }
  // Overlapping trigger pairs as of the last step.
  [[nodiscard]] size_t triggerPairCount() const { return pairs_.size(); }

  // --- Used by Rigidbody and Collider ---
  void AddRigidbody(Rigidbody& body);
  // `replace` puts its colliders back at once (else at the next SyncTransforms: a rigidbody going
  // away without OnDisable, while its object may be half destroyed).
  void RemoveRigidbody(Rigidbody& body, bool replace = true);
  void AddCollider(Collider& collider);
  // `quiet` skips the exit callbacks (a collider going away without OnDisable).
  void RemoveCollider(Collider& collider, bool quiet = false);

 private:
  struct Bullet;
  struct Pair {
    ColliderBinding* a;  // the lower serial
    ColliderBinding* b;
    uint64_t serialA;
    uint64_t serialB;
    bool announced;  // OnTriggerEnter has gone out (so an exit is owed)
  };
  struct TriggerEvent {
    Ref<Collider> a, b;
    uint64_t serialA, serialB;
  };

  BodyBinding* NearestBody(const Collider& collider) const;
  void Place(ColliderBinding& c);
  void Unplace(ColliderBinding& c, bool rebuildBody);
  void Rehome(ColliderBinding& c);
  void BuildShape(ColliderBinding& c);
  void RebuildBody(BodyBinding& b);
  void ApplyMass(BodyBinding& b);
  void ApplySettings(BodyBinding& b);
  void AddToWorld(BodyBinding& b);
  void RemoveFromWorld(BodyBinding& b);
  void SetBodyPose(BodyBinding& b, const glm::vec3& position, const glm::quat& rotation,
                   bool teleport);
  // `sizeBounds` false leaves the object's bounds to the step that follows.
  void PlaceObject(ColliderBinding& c, bool force, bool sizeBounds = true);
  void SyncTransforms(bool stepFollows);
  void WriteBack();
  void DetectTriggers();
  void EndPairsOf(ColliderBinding& c, bool quiet);
  void CurrentOverlaps(std::vector<Pair>& out) const;

  // Ray casts remembered while nothing they saw can have changed (see Raycast); queryVersion_
  // counts the changes of what ray casts see.
  struct RayMemo;
  void NoteStepMoves();

  std::unique_ptr<Bullet> bullet_;
  mutable std::unique_ptr<RayMemo> rayMemo_;  // made at the first ray
  uint64_t queryVersion_ = 1;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers_ = true;
  uint64_t nextSerial_ = 1;
  uint64_t bodyChanges_ = 1;  // counts rigidbodies registered and gone, for NearestBody's cache
  std::vector<std::unique_ptr<BodyBinding>> bodies_;         // registration order
  std::vector<std::unique_ptr<ColliderBinding>> colliders_;  // registration order
  std::vector<Pair> pairs_;                                  // sorted by (serialA, serialB)
  // DetectTriggers' working lists, kept so a steady step allocates nothing.
  std::vector<Pair> overlapScratch_;
  std::vector<TriggerEvent> exitScratch_;
  std::vector<TriggerEvent> enterScratch_;
};

}  // namespace zv
