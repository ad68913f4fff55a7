/*
 * Keeps an object on a character's bone, or on the character itself, through a per-frame tick that
 * is registered while the component is enabled. StartLerp opens and closes a follow and resets its
 * timer, while TickUpdate does nothing until both a character and the LerpPosition flag are set.
 * Closing a follow therefore leaves the tick registered but idle. The pull towards the target
 * grows with the time since StartLerp, so the object glides in and then sticks.
 */
#include "level/TransformPositionLerp.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/ik/BoneLookup.h"
#include "platform/reflect/Registration.h"

namespace game {
void TransformPositionLerp::StartLerp(bool value) {
  // The player is looked up only while no animator is set, so one assigned in the scene or found
  // earlier is kept.
  if (IsPlayer && !m_Animator) {
    if (zv::Ref<GameManager> gm = GameManager::Instance()) m_Animator = gm->Player;
  }
  LerpPosition = value;
  if (MakeChild && m_Animator) {
    if (value) {
      // Remembered so that StartLerp(false) can hand the object back to the parent it had before
      // being carried.
      if (transform()->parent()) currentParent = transform()->parent();
      transform()->SetParent(m_Animator->transform());
    } else if (currentParent) {
      transform()->SetParent(currentParent.Get());
    }
  }
  // Restarting the ramp from zero makes a new follow ease in instead of snapping at the speed the
  // last one reached.
  speed = 0;
  PositionLerpTimer = 0;
  boneWarned_ = false;
}

zv::Transform* TransformPositionLerp::Bone(zv::Transform& character) {
  // An empty name means the character itself is wanted, so there is no warning.
  if (BoneToFollow.empty()) return nullptr;
  // The same lookup the IK kit uses for its hands and head, so one rig serves both.
  if (zv::Transform* bone = zv::FindBone(character, BoneToFollow)) return bone;
  if (!boneWarned_) {
    boneWarned_ = true;
    zv::log::Warning("TransformPositionLerp on " + gameObject()->Path() + ": " +
                     character.gameObject()->Path() + " has no bone named \"" + BoneToFollow +
                     "\"; following the character itself");
  }
  return nullptr;
}

void TransformPositionLerp::AddUpdate() {
  GameManager::AddTick(MulticastCallback::Make<&TransformPositionLerp::TickUpdate>(this),
                       "TransformPositionLerp");
}

void TransformPositionLerp::RemoveUpdate() {
  GameManager::RemoveTick(MulticastCallback::Make<&TransformPositionLerp::TickUpdate>(this));
}

void TransformPositionLerp::TickUpdate() {
  if (!m_Animator || !LerpPosition) return;
  const float dt = zv::Time::deltaTime();
  PositionLerpTimer += dt;
  // The ramp reaches 1000 after one second and then holds. At 60 frames per second the blend dt *
  // speed is about 0.28, 0.56 and 0.83 on the first three ticks and is clamped to 1 from the
  // fourth, which puts the object exactly on its target.
  if (PositionLerpTimer < 100) speed = 1000.0f * zv::Clamp01(PositionLerpTimer);
  zv::Transform* character = m_Animator->transform();
  zv::Transform* bone = Bone(*character);
  const glm::vec3 bonePosition = bone ? bone->position() : character->position();
  // The offset turns with the object's own rotation as it stands before this tick sets the new one
  // below.
  const glm::vec3 target = bonePosition + transform()->rotation() * PositionOffset;
  transform()->SetPosition(glm::mix(transform()->position(), target, zv::Clamp01(dt * speed)));
  transform()->SetRotation(character->rotation() * zv::QuatFromEuler(RotationOffset));
}

ZV_REGISTER_COMPONENT(TransformPositionLerp, "TransformPositionLerp",
                      field("IsPlayer", &TransformPositionLerp::IsPlayer),
                      field("MakeChild", &TransformPositionLerp::MakeChild),
                      field("m_Animator", &TransformPositionLerp::m_Animator),
                      field("BoneToFollow", &TransformPositionLerp::BoneToFollow),
                      field("PositionOffset", &TransformPositionLerp::PositionOffset),
                      field("RotationOffset", &TransformPositionLerp::RotationOffset),
                      field("LerpPosition", &TransformPositionLerp::LerpPosition),
                      field("PositionLerpSpeed", &TransformPositionLerp::PositionLerpSpeed),
                      field("PositionLerpTimer", &TransformPositionLerp::PositionLerpTimer),
                      field("speed", &TransformPositionLerp::speed),
                      operation("StartLerp", &TransformPositionLerp::StartLerp));

}  // namespace game
