/*
 * Blends each hand from its rest pose towards its effector's target and stores the result for
 * readers. Solve finds both bones and passes each effector to SolveEffector, which writes straight
 * into the solved fields. Bones are only read, so one solve never feeds into the next.
 */
#include "platform/ik/FullBodyBipedIK.h"

#include "platform/ik/BoneLookup.h"
#include "platform/reflect/Registration.h"

namespace zv {
namespace {

// Rest is written first, so the return without a target still leaves both outputs set. With rest x
// = 2, target x = 6 and weight 0.25, the position ends at x = 3.
void SolveEffector(const IKEffector& effector, const Transform& rest, glm::vec3& position,
                   glm::quat& rotation) {
  position = rest.position();
  rotation = rest.rotation();
  const Transform* target = effector.target.Get();
  if (!target) return;
  position = glm::mix(position, target->position(), effector.EffectivePositionWeight());
  rotation = glm::slerp(rotation, target->rotation(), effector.EffectiveRotationWeight());
}

}  // namespace

Transform* FullBodyBipedIK::leftHandBone() const {
  return FindBone(*transform(), "LeftHand");
}

Transform* FullBodyBipedIK::rightHandBone() const {
  return FindBone(*transform(), "RightHand");
}

void FullBodyBipedIK::Solve() {
  // Searched again on each solve, so a renamed or replaced bone is picked up and no bone pointer
  // is kept between frames.
  const Transform* left = leftHandBone();
  const Transform* right = rightHandBone();
  SolveEffector(leftHandEffector, left ? *left : *transform(), solvedLeftHand_,
                solvedLeftHandRotation_);
  SolveEffector(rightHandEffector, right ? *right : *transform(), solvedRightHand_,
                solvedRightHandRotation_);
}

void FullBodyBipedIK::OnEnable() {
  Solve();
}

void FullBodyBipedIK::LateUpdate() {
  Solve();
}

ZV_REGISTER_COMPONENT(FullBodyBipedIK, "FullBodyBipedIK",
                      field("leftHandEffector", &FullBodyBipedIK::leftHandEffector),
                      field("rightHandEffector", &FullBodyBipedIK::rightHandEffector),
                      property("solvedLeftHand", &FullBodyBipedIK::solvedLeftHand),
                      property("solvedRightHand", &FullBodyBipedIK::solvedRightHand),
                      operation("Solve", &FullBodyBipedIK::Solve));

}  // namespace zv
