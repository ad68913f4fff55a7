#pragma once
// Hand targets and hand poses of a character for the length of a scripted action.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Behaviour.h"

namespace zv {
class FullBodyBipedIK;
class HandPoser;
}  // namespace zv

namespace game {

class TransformPositionLerp;

class StateIK : public zv::Behaviour {
 public:
  bool Manual = true;  // when clear, enabling and disabling switch the IK on and off
  bool IsPlayer = false;
  zv::Ref<zv::FullBodyBipedIK> Body;
  bool EffectPostion = true;
  bool EffectRotation = false;
  zv::Ref<zv::Transform> RightHand;
  zv::Ref<zv::Transform> LeftHand;
  zv::Ref<zv::HandPoser> RightHandPoser;
  zv::Ref<zv::HandPoser> LeftHandPoser;
  zv::Ref<zv::Transform> RightHandPoseTransfrom;
  zv::Ref<zv::Transform> LeftHandPoseTransForm;
  zv::Ref<TransformPositionLerp> m_lerp;
  glm::vec3 DefaultPos{0.0f};
  glm::quat DefaultRot{1, 0, 0, 0};

  // Switches the hand targets and poses on (weight 1) or off (weight 0).
  void SetIk(bool status);
  // Switches off and puts the object back where it was created.
  void Reset();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
