/*
 * Switches a character's hand IK and hand poses on or off together. SetIk is the one place that
 * does the work: OnEnable and OnDisable call it unless Manual is set, and Reset calls it before
 * restoring the pose that Awake recorded. References that are absent are skipped, so a component
 * may drive one hand, only the posers, or only the position lerp.
 */
#include "level/StateIK.h"

#include "core/GameManager.h"
#include "level/TransformPositionLerp.h"
#include "platform/animation/Animator.h"
#include "platform/ik/FullBodyBipedIK.h"
#include "platform/ik/HandPoser.h"
#include "platform/reflect/Registration.h"

namespace game {
namespace {

// The target is assigned whatever the flags say; a weight whose flag is clear keeps its earlier
// value. With position set, rotation clear and weight 1, only positionWeight becomes 1.
void SetEffector(zv::IKEffector& effector, const zv::Ref<zv::Transform>& target, float weight,
                 bool position, bool rotation) {
  effector.target = target;
  if (position) effector.positionWeight = weight;
  if (rotation) effector.rotationWeight = weight;
}

void SetPoser(const zv::Ref<zv::HandPoser>& poser, const zv::Ref<zv::Transform>& root,
              bool status) {
  if (!poser) return;
  // Switching off also clears the pose root, so the poser holds no reference to this action's pose
  // afterwards.
  poser->poseRoot = status ? root : zv::Ref<zv::Transform>();
  poser->SetEnabled(status);
}

}  // namespace

void StateIK::Awake() {
  // This is the world pose, so Reset returns the object to the same spot even if its parent has
  // moved since.
  DefaultPos = transform()->position();
  DefaultRot = transform()->rotation();
}

void StateIK::OnEnable() {
  if (!Manual) SetIk(true);
}

void StateIK::OnDisable() {
  if (!Manual) SetIk(false);
}

void StateIK::SetIk(bool status) {
  if (!m_lerp) m_lerp = GetComponent<TransformPositionLerp>();
  // The player's body is looked up at the time of use and kept once found. While there is no
  // GameManager or player yet, Body stays empty and the next call tries again. An assigned Body is
  // not replaced.
  if (IsPlayer && !Body) {
    zv::Ref<GameManager> gm = GameManager::Instance();
    if (gm && gm->Player) {
      Body = gm->Player->gameObject()->GetComponentInChildren<zv::FullBodyBipedIK>(true);
    }
  }
  const float weight = status ? 1.0f : 0.0f;
  if (m_lerp) m_lerp->StartLerp(status);
  if (Body) {
    // A hand without a target leaves its effector alone in both directions, so weights set
    // elsewhere survive.
    if (LeftHand) {
      SetEffector(Body->leftHandEffector, LeftHand, weight, EffectPostion, EffectRotation);
    }
    if (RightHand) {
      SetEffector(Body->rightHandEffector, RightHand, weight, EffectPostion, EffectRotation);
    }
  }
  SetPoser(LeftHandPoser, LeftHandPoseTransForm, status);
  SetPoser(RightHandPoser, RightHandPoseTransfrom, status);
}

void StateIK::Reset() {
  SetIk(false);
  transform()->SetPositionAndRotation(DefaultPos, DefaultRot);
}

ZV_REGISTER_COMPONENT(StateIK, "StateIK", field("Manual", &StateIK::Manual),
                      field("IsPlayer", &StateIK::IsPlayer), field("Body", &StateIK::Body),
                      field("EffectPostion", &StateIK::EffectPostion),
                      field("EffectRotation", &StateIK::EffectRotation),
                      field("RightHand", &StateIK::RightHand),
                      field("LeftHand", &StateIK::LeftHand),
                      field("RightHandPoser", &StateIK::RightHandPoser),
                      field("LeftHandPoser", &StateIK::LeftHandPoser),
                      field("RightHandPoseTransfrom", &StateIK::RightHandPoseTransfrom),
                      field("LeftHandPoseTransForm", &StateIK::LeftHandPoseTransForm),
                      field("m_lerp", &StateIK::m_lerp), field("DefaultPos", &StateIK::DefaultPos),
                      operation("SetIk", &StateIK::SetIk), operation("Reset", &StateIK::Reset));

}  // namespace game
