#pragma once
// The game's locomotion for humanoid characters (the teacher and the students): turns a move
// vector and a jump request into turning, forward motion, jumping, leaning and animation
// parameters, and moves the body by the animation's root motion or by fixed speeds.

#include <memory>

#include <glm/glm.hpp>

#include "core/MinMax.h"
#include "platform/engine/Behaviour.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/LayerMask.h"

namespace zv {
class Animator;
class GrounderFBBIK;
class Rigidbody;
}  // namespace zv

namespace game {

class Grounder;

class CharacterController : public zv::Behaviour {
 public:
  zv::Ref<zv::Animator> m_Character;  // the visual model, leaned into turns
  bool UseRootMotion = true;
  float m_WalkMovementSpeed = 2;
  MinMax m_RunMovementSpeed{2, 5};
  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  float m_JumpPower = 12;
  float m_AirMovementSpeed = 5;
  float m_RunDampThreshold = 0.5f;
  float m_MoveSpeedMultiplier = 1;
  float m_AnimSpeedMultiplier = 1;
  float m_LeanAngle = 10;
  zv::LayerMask ForwardMask;
  float ForwarCastHeight = 0;
  float ForwarCastDistance = 0;
  std::shared_ptr<const Grounder> m_Grounder;
  float m_GravityMultiplier = 2;
  float m_GroundCheckDistance = 0.2f;
  float m_GroundCheckDistanceOffset = 0.1f;
  zv::LayerMask GroundMask;

  bool m_IsGrounded = false;
  bool m_Jumping = false;
  bool Interacting = false;
  bool CanMoveForward = true;
  float m_TurnAmount = 0;     // radians
  float m_ForwardAmount = 0;  // 0..1 (negative when the stick points behind)
  float m_RunAmount = 0;      // 0..100
  float m_AngleDiff = 0;      // degrees
  glm::vec3 m_MoveDirection{0.0f};
  float m_OrigGroundCheckDistance = 0;
  float m_OrigGroundCheckOffsetDistance = 0;

  // One locomotion step with a world-space move vector (length up to 1) and a jump request.
  void Move(glm::vec3 move, bool jump);
  // True when nothing in ForwardMask lies within ForwarCastDistance along `moveDir`.
  [[nodiscard]] bool CanMove(const glm::vec3& moveDir) const;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnAnimatorMove() override;

 private:
  void HandleGroundedMovement(bool jump);
  void HandleAirborneMovement();
  void UpdateAnimator(const glm::vec3& move);

  zv::Ref<zv::Animator> m_Animator;
  zv::Ref<zv::Rigidbody> m_Rigidbody;
  zv::Ref<zv::GrounderFBBIK> m_FootGrounder;
  bool airborne_ = false;  // the last locomotion step found no ground: extra fall gravity is on
};

}  // namespace game
