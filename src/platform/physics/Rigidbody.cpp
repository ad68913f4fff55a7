/*
 * Joins a rigidbody's own state to its Bullet body. OnEnable registers it with the PhysicsWorld
 * and OnDisable takes it out; while binding_ is set, velocities, forces and poses are read from
 * and written to the body directly. Without a binding, velocities fall back on the stored members
 * and the pose on the Transform, and pushes that need a body are dropped. Move requests are only
 * stored, to land at the next sync.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/BodyBinding.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/reflect/Registration.h"

namespace zv {
namespace {

// 1 on the free axes, 0 on the frozen ones.
glm::vec3 FreeAxes(RigidbodyConstraints c, int firstBit) {
  glm::vec3 f(1.0f);
  // Relies on the X, Y and Z flags being consecutive bits: a firstBit of 2 tests 2, 4 and 8.
  // Constraints of 20 (FreezePositionY and FreezeRotationX) give (1, 0, 1) for position and (0, 1,
  // 1) for rotation.
  for (int i = 0; i < 3; ++i) {
    if (static_cast<int>(c) & (firstBit << i)) f[i] = 0.0f;
  }
  return f;
}
glm::vec3 FreePosition(RigidbodyConstraints c) {
  return FreeAxes(c, static_cast<int>(RigidbodyConstraints::FreezePositionX));
}
glm::vec3 FreeRotation(RigidbodyConstraints c) {
  return FreeAxes(c, static_cast<int>(RigidbodyConstraints::FreezeRotationX));
}

}  // namespace

Rigidbody::~Rigidbody() {
  // Normally OnDisable has left the world already; this is the safety net.
  if (binding_) {
    // Passing false leaves the colliders to the next SyncTransforms, since the object may be half
    // destroyed by now.
    if (PhysicsWorld* p = world().GetSystem<PhysicsWorld>()) p->RemoveRigidbody(*this, false);
  }
}

glm::vec3 Rigidbody::velocity() const {
  return binding_ ? Glm(binding_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
  // Bullet's velocity setter does not apply the body's linear factor, so frozen axes are zeroed
  // here.
  v *= FreePosition(constraints);
  if (binding_) {
    binding_->body->setLinearVelocity(Bt(v));
  } else {
    velocity_ = v;
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  return binding_ ? Glm(binding_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
  w *= FreeRotation(constraints);
  if (binding_) {
    binding_->body->setAngularVelocity(Bt(w));
  } else {
    angularVelocity_ = w;
  }
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  if (isKinematic) return;
  // Keeps the divisions below finite when mass is zero or negative.
  const float m = std::max(mass, 1e-7f);
  if (!binding_) {
    // Outside the world only the instant modes act, on the stored velocity: an impulse of 10 on
    // mass 2 adds 5 m/s. Force and Acceleration need a step to act over.
    if (mode == ForceMode::Impulse) SetVelocity(velocity_ + force / m);
    if (mode == ForceMode::VelocityChange) SetVelocity(velocity_ + force);
    return;
  }
  btRigidBody& body = *binding_->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(Bt(force));
      break;
    // Multiplied by mass because Bullet divides the summed force by it during the step.
    case ForceMode::Acceleration:
      body.applyCentralForce(Bt(force * m));
      break;
    // At once, with the mass as the field has it now (Bullet's copy follows at the next step).
    case ForceMode::Impulse:
      body.setLinearVelocity(body.getLinearVelocity() + Bt(force / m) * body.getLinearFactor());
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + Bt(force) * body.getLinearFactor());
      break;
  }
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 point, ForceMode mode) {
  if (isKinematic || !binding_) return;
  btRigidBody& body = *binding_->body;
  const float m = std::max(mass, 1e-7f);
  // Bullet's body origin is the centre of mass.
  const btVector3 arm = Bt(point) - body.getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(Bt(force), arm);
      break;
    case ForceMode::Acceleration:
      body.applyForce(Bt(force * m), arm);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(Bt(force), arm);
      break;
    // The mass factor cancels Bullet's division by mass, so the centre gains `force` as velocity;
    // the spin gained still depends on the inertia.
    case ForceMode::VelocityChange:
      body.applyImpulse(Bt(force * m), arm);
      break;
  }
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (isKinematic || !binding_) return;
  btRigidBody& body = *binding_->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(Bt(torque));
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(Bt(torque));
      break;
    // Takes effect at once instead of being summed for the step: a torque of 10 with a fixedDelta
    // of 0.02 adds 0.2 rad/s per call.
    case ForceMode::Acceleration:
      // Mass and inertia ignored: the change of spin over the next step.
      body.setAngularVelocity(body.getAngularVelocity() +
                              Bt(torque) * body.getAngularFactor() * world().time().fixedDelta);
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + Bt(torque) * body.getAngularFactor());
      break;
  }
}

void Rigidbody::MovePosition(glm::vec3 position) {
  // A second call before the step replaces the first.
  movePosition_ = position;
}

void Rigidbody::MoveRotation(glm::quat rotation) {
  moveRotation_ = rotation;
}

glm::vec3 Rigidbody::position() const {
  if (!binding_) return transform()->position();
  const btTransform& pose = binding_->body->getWorldTransform();
  // Steps back from the centre of mass to the object's origin. With the body at (0, 2, 0),
  // centerOfMass (0, 0.5, 0) and a quarter turn about +z, the offset becomes (-0.5, 0, 0) and the
  // result (0.5, 2, 0).
  return Glm(pose.getOrigin()) - rotation() * binding_->centerOfMass;
}

glm::quat Rigidbody::rotation() const {
  if (!binding_) return transform()->rotation();
  const btQuaternion q = binding_->body->getWorldTransform().getRotation();
  return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
          static_cast<float>(q.z())};
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(world()).AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
  if (binding_) PhysicsWorld::Of(world()).RemoveRigidbody(*this);
}

// Velocity is a property so that reads see the live body and writes drop frozen axes.
ZV_REGISTER_COMPONENT(Rigidbody, "Rigidbody", field("mass", &Rigidbody::mass),
                      field("useGravity", &Rigidbody::useGravity),
                      field("isKinematic", &Rigidbody::isKinematic),
                      field("constraints", &Rigidbody::constraints),
                      property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity),
                      field("drag", &Rigidbody::drag),
                      field("angularDrag", &Rigidbody::angularDrag));

}  // namespace zv
