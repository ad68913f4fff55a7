/*
 * Turns a world-space move into facing, ground state, animator parameters and body velocity, in
 * steps driven from outside through Move. Move probes the ground, lets a jump or the airborne rule
 * adjust the next probe, then derives the forward, run and turn amounts that the animator and the
 * velocity code read. OnAnimatorMove later turns those stored amounts into horizontal velocity,
 * while FixedUpdate adds fall gravity from the airborne_ flag Move left behind. The probe
 * distances are working state, overwritten in the air, so Start must save the configured values
 * before the first Move.
 */
#include "level/CharacterController.h"

#include <cmath>

#include "level/Grounder.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/ik/GrounderFBBIK.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registration.h"

namespace game {
namespace {

constexpr float kRadToDeg = 57.29578f;

// Signed shortest difference from angle a to angle b, in degrees (-180..180].
float DeltaAngle(float a, float b) {
  // fmod leaves a value strictly between -360 and 360, so one correction is enough. From 170 to
  // -170 the remainder is -340, which becomes 20; an exact -180 becomes 180.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Heading in degrees with height ignored: +Z gives 0, +X gives 90.
float Yaw(const glm::vec3& v) {
  return std::atan2(v.x, v.z) * kRadToDeg;
}

}  // namespace

void CharacterController::Start() {
  m_Animator = GetComponent<zv::Animator>();
  m_Rigidbody = GetComponent<zv::Rigidbody>();
  m_FootGrounder = gameObject()->GetComponentInChildren<zv::GrounderFBBIK>(true);
  if (m_Rigidbody) {
    m_Rigidbody->useGravity = true;
    m_Rigidbody->constraints = zv::RigidbodyConstraints::FreezeRotation;
  }
  // Jumping and rising shrink the live distances; falling puts these saved ones back.
  m_OrigGroundCheckDistance = m_GroundCheckDistance;
  m_OrigGroundCheckOffsetDistance = m_GroundCheckDistanceOffset;
  if (!m_Grounder) zv::log::Error("There is No Grounder Assign To this Object");
}

// The order matters: ground state first, then the amounts derived from it, then the animator and
// constraints that use both. Interacting was read from the animator at the end of the previous
// step, so it blocks movement one step late.
void CharacterController::Move(glm::vec3 move, bool jump) {
  if (!m_Grounder) return;
  zv::Transform* self = transform();
  const float dt = zv::Time::deltaTime();
  if (Interacting) move = glm::vec3(0.0f);
  // Kept in world space, before the vector is made local, because m_AngleDiff compares it with the
  // world heading. A zero move has no heading, so the facing stands in.
  m_MoveDirection = glm::length(move) == 0.0f ? self->forward() : move;
  // Only longer vectors are shortened; a half-length move stays half length and so stays a walk.
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  move = self->InverseTransformDirection(move);

  m_IsGrounded =
      m_Grounder->Grounded(self, m_GroundCheckDistance, m_GroundCheckDistanceOffset, GroundMask);
  if (m_IsGrounded) {
    // A jump clears m_IsGrounded in here, so the rest of this step already treats the character as
    // airborne.
    HandleGroundedMovement(jump);
  } else {
    HandleAirborneMovement();
  }
  airborne_ = !m_IsGrounded;  // a jump has just left the ground too

  CanMoveForward = CanMove(self->forward());
  // A blocked path stops forward motion only. The turn below still uses the full move, so the
  // character can turn away from the obstacle.
  m_ForwardAmount = CanMoveForward ? move.z : 0.0f;
  m_RunAmount = 100.0f * zv::Clamp01(m_ForwardAmount);
  // The move is local by now, so 0 is straight ahead and a move to the right gives about 1.57.
  m_TurnAmount = std::atan2(move.x, move.z);

  // Blends from the stationary to the moving rate: with 180 and 360, a forward amount of 0.5 gives
  // 270. Negative amounts clamp to the stationary rate.
  const float turnSpeed = m_StationaryTurnSpeed + (m_MovingTurnSpeed - m_StationaryTurnSpeed) *
                                                      zv::Clamp01(m_ForwardAmount);
  self->Rotate(glm::vec3(0, m_TurnAmount * turnSpeed * dt, 0));
  m_AngleDiff = DeltaAngle(Yaw(self->forward()), Yaw(m_MoveDirection));

  if (m_IsGrounded && m_Character) {
    const float lean = zv::Clamp01(m_RunAmount);
    const glm::quat target =
        zv::QuatFromEuler(glm::vec3(move.z * m_LeanAngle * lean, 0.0f, -move.x * m_LeanAngle));
    zv::Transform* model = m_Character->transform();
    // Covers a fraction of the remaining lean each step, 0.1 of it at a dt of 0.02. The clamp
    // prevents overshooting on frames longer than 0.2 s.
    model->localRotation = glm::slerp(model->localRotation, target, zv::Clamp01(5.0f * dt));
  }

  UpdateAnimator(move);

  if (m_FootGrounder) {
    // Moves at 2 per second, so going from full weight to the airborne 0.5 takes a quarter of a
    // second.
    m_FootGrounder->weight =
        zv::MoveTowards(m_FootGrounder->weight, m_IsGrounded ? 1.0f : 0.5f, 2.0f * dt);
  }
  if (m_Rigidbody) {
    // Height is locked on the ground and released in the air. This must follow the jump handling,
    // or the lock would hold down a character that has just jumped.
    m_Rigidbody->constraints = m_IsGrounded ? zv::RigidbodyConstraints::FreezeRotation |
                                                  zv::RigidbodyConstraints::FreezePositionY
                                            : zv::RigidbodyConstraints::FreezeRotation;
  }
}

bool CharacterController::CanMove(const glm::vec3& moveDir) const {
  // The ray starts ForwarCastHeight above the character's position, and trigger volumes do not
  // block it.
  const glm::vec3 origin = transform()->position() + glm::vec3(0, ForwarCastHeight, 0);
  return !zv::Physics::Raycast(origin, moveDir, ForwarCastDistance, ForwardMask,
                               zv::QueryTriggerInteraction::Ignore);
}

void CharacterController::HandleGroundedMovement(bool jump) {
  if (!jump || !m_IsGrounded) return;
  if (m_Animator) m_Animator->CrossFadeInFixedTime("Jump", 0.1f);
  // The next probe must not find the ground we are leaving.
  m_GroundCheckDistance = 0;
  // Both values stay at zero until the next airborne step picks new ones.
  m_GroundCheckDistanceOffset = 0;
  if (m_Rigidbody) {
    // The last grounded step froze Y, so it is released before the upward velocity is set.
    m_Rigidbody->constraints = zv::RigidbodyConstraints::FreezeRotation;
    const glm::vec3 v = m_Rigidbody->velocity();
    // Vertical speed is replaced rather than added to, so each jump starts at exactly m_JumpPower;
    // horizontal speed carries over.
    m_Rigidbody->SetVelocity(glm::vec3(v.x, m_JumpPower, v.z));
  }
  m_IsGrounded = false;
  if (m_Animator) m_Animator->applyRootMotion = false;
}

void CharacterController::FixedUpdate() {
  // The extra fall gravity goes in once per physics step, which is what the physics applies it
  // over: added per frame it would grow with the frame rate, and pile up while the game is paused.
  // Acceleration, not force: the character falls with m_GravityMultiplier x gravity whatever
  // its mass.
  if (!airborne_ || !m_Rigidbody) return;
  // Comes on top of the normal gravity Start switched on: a multiplier of 2 adds one more gravity
  // here for two in total.
  m_Rigidbody->AddForce((m_GravityMultiplier - 1.0f) * zv::Physics::gravity(),
                        zv::ForceMode::Acceleration);
}

void CharacterController::HandleAirborneMovement() {
  if (!m_Rigidbody) return;
  // While rising, or at zero vertical speed, the probe stays tiny so the ground just left is not
  // found again. Once falling, the full distances return to catch the landing.
  if (m_Rigidbody->velocity().y < 0) {
    m_GroundCheckDistance = m_OrigGroundCheckDistance;
    m_GroundCheckDistanceOffset = m_OrigGroundCheckOffsetDistance;
  } else {
    m_GroundCheckDistance = 0.01f;
    m_GroundCheckDistanceOffset = 0.01f;
  }
}

void CharacterController::UpdateAnimator(const glm::vec3& move) {
  if (!m_Animator) return;
  zv::Animator& a = *m_Animator;
  const float dt = zv::Time::deltaTime();
  // These two flags belong to the animator and are only copied here; Move and OnAnimatorMove act
  // on the copies.
  m_Jumping = a.GetBool("Jumping");
  Interacting = a.GetBool("Interacting");
  a.SetFloat("Walk", m_ForwardAmount > 0.1f ? 1.0f : 0.0f);
  a.SetFloat("Turn", m_TurnAmount, 0.1f, dt);
  // Above 0.75 the parameter follows the run amount, so 0.8 sends 80; at or below that it is held
  // at 3. Damping smooths the jump between them.
  a.SetFloat("Run", m_ForwardAmount > 0.75f ? m_RunAmount : 3.0f, m_RunDampThreshold, dt);
  a.SetBool("OnGround", m_IsGrounded);
  a.SetBool("CanMove", CanMoveForward);
  a.SetFloat("JumpHeight", m_IsGrounded || !m_Rigidbody ? 0.0f : m_Rigidbody->velocity().y, 0.1f,
             dt);
  a.SetFloat("JumpForward", m_ForwardAmount, 0.1f, dt);
  a.SetFloat("AngleDeltaRad", m_AngleDiff * 0.01745329f);
  // "Jumping" can stay set for several steps after touchdown. The state checks keep the landing
  // fade from being requested again once that state is playing.
  if (m_Jumping && m_IsGrounded) {
    if (m_ForwardAmount <= 0.1f && !a.IsInState("Land")) {
      a.CrossFadeInFixedTime("Land", 0.1f);
    } else if (m_ForwardAmount > 0.1f && !a.IsInState("RunLand")) {
      a.CrossFadeInFixedTime("RunLand", 0.1f);
    }
  }
  a.speed = m_IsGrounded && glm::length(move) > 0.0f ? m_AnimSpeedMultiplier : 1.0f;
}

// Sets horizontal velocity from the amounts of the last Move and keeps the vertical part, so
// gravity and a jump in progress are not overwritten.
void CharacterController::OnAnimatorMove() {
  if (!m_Rigidbody) return;
  const float dt = zv::Time::deltaTime();
  const glm::vec3 forward = transform()->forward();
  glm::vec3 v;
  // The dt test keeps the root-motion branch from dividing by zero.
  if (m_IsGrounded && !m_Jumping && dt > 0) {
    if (UseRootMotion && m_Animator) {
      // Turns a per-frame displacement into a velocity: 0.04 over 0.02 s is 2 per second before
      // the multiplier.
      v = m_Animator->deltaPosition() * m_MoveSpeedMultiplier / dt;
    } else {
      const float speed =
          m_ForwardAmount < 0.75f
              ? m_WalkMovementSpeed
              : m_RunMovementSpeed.min +
                    (m_RunMovementSpeed.max - m_RunMovementSpeed.min) * zv::Clamp01(m_RunAmount);
      v = forward * speed * m_ForwardAmount;
    }
  } else {
    v = forward * m_AirMovementSpeed * m_ForwardAmount;
  }
  m_Rigidbody->SetVelocity(glm::vec3(v.x, m_Rigidbody->velocity().y, v.z));
}

ZV_REGISTER_COMPONENT(CharacterController, "CharacterController",
                      field("m_Character", &CharacterController::m_Character),
                      field("UseRootMotion", &CharacterController::UseRootMotion),
                      field("m_WalkMovementSpeed", &CharacterController::m_WalkMovementSpeed),
                      field("m_RunMovementSpeed", &CharacterController::m_RunMovementSpeed),
                      field("m_MovingTurnSpeed", &CharacterController::m_MovingTurnSpeed),
                      field("m_StationaryTurnSpeed", &CharacterController::m_StationaryTurnSpeed),
                      field("m_JumpPower", &CharacterController::m_JumpPower),
                      field("m_AirMovementSpeed", &CharacterController::m_AirMovementSpeed),
                      field("m_RunDampThreshold", &CharacterController::m_RunDampThreshold),
                      field("m_MoveSpeedMultiplier", &CharacterController::m_MoveSpeedMultiplier),
                      field("m_AnimSpeedMultiplier", &CharacterController::m_AnimSpeedMultiplier),
                      field("m_LeanAngle", &CharacterController::m_LeanAngle),
                      field("ForwardMask", &CharacterController::ForwardMask),
                      field("ForwarCastHeight", &CharacterController::ForwarCastHeight),
                      field("ForwarCastDistance", &CharacterController::ForwarCastDistance),
                      field("m_Grounder", &CharacterController::m_Grounder).WarnIfUnset(),
                      field("m_GravityMultiplier", &CharacterController::m_GravityMultiplier),
                      field("m_GroundCheckDistance", &CharacterController::m_GroundCheckDistance),
                      field("m_GroundCheckDistanceOffset",
                            &CharacterController::m_GroundCheckDistanceOffset),
                      field("GroundMask", &CharacterController::GroundMask),
                      field("m_IsGrounded", &CharacterController::m_IsGrounded),
                      field("m_Jumping", &CharacterController::m_Jumping),
                      field("Interacting", &CharacterController::Interacting),
                      field("CanMoveForward", &CharacterController::CanMoveForward),
                      field("m_TurnAmount", &CharacterController::m_TurnAmount),
                      field("m_ForwardAmount", &CharacterController::m_ForwardAmount),
                      field("m_RunAmount", &CharacterController::m_RunAmount),
                      field("m_AngleDiff", &CharacterController::m_AngleDiff),
                      field("m_MoveDirection", &CharacterController::m_MoveDirection));

}  // namespace game
