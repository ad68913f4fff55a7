#pragma once
// Rigidbody: puts its object under the physics simulation. Colliders on the object and on its
// children (down to the next Rigidbody) move with it as one body.
//
// Dynamic bodies (isKinematic false) are moved by the simulation: after each physics step their
// Transform is written from the body. Moving the Transform by hand teleports the body at the next
// step (velocity kept). Kinematic bodies follow their Transform (or MovePosition / MoveRotation)
// and push dynamic bodies out of the way; nothing pushes them. The centre of mass is the
// volume-weighted centre of the colliders. Fields may be changed at any time and take effect at
// the next physics step. Bodies never sleep.

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace zv {

struct BodyBinding;

class Rigidbody : public Behaviour {
 public:
  ~Rigidbody() override;

  float mass = 1.0f;         // kg [Limits: > 0; smaller values are taken as 1e-7]
  bool useGravity = true;    // whether Physics::gravity() pulls it
  bool isKinematic = false;  // moved by its Transform, not by forces
  RigidbodyConstraints constraints = RigidbodyConstraints::None;  // frozen world axes
  float drag = 0.0f;          // linear drag, 1/s: velocity shrinks by exp(-drag * t)
  float angularDrag = 0.05f;  // angular drag, 1/s, likewise

  // Linear velocity of the centre of mass, m/s (world space).
  [[nodiscard]] glm::vec3 velocity() const;
  // Sets the linear velocity; components along frozen position axes are dropped.
  void SetVelocity(glm::vec3 v);
  // Angular velocity, rad/s about world axes.
  [[nodiscard]] glm::vec3 angularVelocity() const;
  // Sets the angular velocity; components about frozen rotation axes are dropped.
  void SetAngularVelocity(glm::vec3 w);
  // Pushes the centre of mass (see ForceMode); does nothing to a kinematic body or one outside
  // the world (Force and Acceleration) / changes the stored velocity (Impulse, VelocityChange).
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  // Pushes the body at a world point, turning it as well (bodies in the world only).
  void AddForceAtPosition(glm::vec3 force, glm::vec3 point, ForceMode mode = ForceMode::Force);
  // Turns the body about world axes, N*m (bodies in the world only).
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  // Moves the body to `position` (world space) at the next physics step.
  void MovePosition(glm::vec3 position);
  // Turns the body to `rotation` (world space) at the next physics step.
  void MoveRotation(glm::quat rotation);
  // The body's position (its object's world position as the simulation has it).
  [[nodiscard]] glm::vec3 position() const;
  // The body's rotation (its object's world rotation as the simulation has it).
  [[nodiscard]] glm::quat rotation() const;

  // Joins the physics world and gathers the colliders below it.
  void OnEnable() final;
  // Leaves the physics world; its colliders become static or join a Rigidbody above.
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  BodyBinding* binding_ = nullptr;   // owned by the PhysicsWorld while registered
  glm::vec3 velocity_{0.0f};         // kept while outside the world
  glm::vec3 angularVelocity_{0.0f};  // kept while outside the world
  std::optional<glm::vec3> movePosition_;
  std::optional<glm::quat> moveRotation_;
};

}  // namespace zv
