#pragma once
// FullBodyBipedIK: the hand effectors the game sets on a character, and a simple solve of where
// each hand would go. Each LateUpdate (and when enabled), an effector with a target gives
//   solved position = lerp(rest, target position, positionWeight)
//   solved rotation = slerp(rest, target rotation, rotationWeight)
// where rest is the pose of the bone named "LeftHand" / "RightHand" below this object (the nearest
// such descendant), else this object's own pose. An effector without a target (or whose target was
// destroyed) solves to rest. The bones are never moved: the solved poses are values to read (the
// desktop player draws them).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/ik/IKEffector.h"

namespace zv {

class FullBodyBipedIK : public Behaviour {
 public:
  // The left hand's effector.
  IKEffector leftHandEffector;
  // The right hand's effector.
  IKEffector rightHandEffector;

  // Where the left hand goes, in world space, as of the last solve.
  [[nodiscard]] glm::vec3 solvedLeftHand() const { return solvedLeftHand_; }
  // Where the right hand goes, in world space, as of the last solve.
  [[nodiscard]] glm::vec3 solvedRightHand() const { return solvedRightHand_; }
  // The left hand's world rotation as of the last solve.
  [[nodiscard]] glm::quat solvedLeftHandRotation() const { return solvedLeftHandRotation_; }
  // The right hand's world rotation as of the last solve.
  [[nodiscard]] glm::quat solvedRightHandRotation() const { return solvedRightHandRotation_; }

  // The bone a hand rests at: the descendant named "LeftHand" / "RightHand", or nullptr.
  [[nodiscard]] Transform* leftHandBone() const;
  // See leftHandBone.
  [[nodiscard]] Transform* rightHandBone() const;

  // Solves both hands now.
  void Solve();

  // Solves at once, so the solved hands are sound before the first frame.
  void OnEnable() override;
  // Solves after the frame's updates, routines and animation.
  void LateUpdate() override;

 private:
  glm::vec3 solvedLeftHand_{0.0f};
  glm::vec3 solvedRightHand_{0.0f};
  glm::quat solvedLeftHandRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat solvedRightHandRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace zv
