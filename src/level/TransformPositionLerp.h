#pragma once
// Makes a prop or hand target follow a bone of a character (for the length of an action).

#include <string>

#include <glm/glm.hpp>

#include "core/IUpdateOptimizer.h"
#include "platform/engine/Behaviour.h"

namespace zv {
class Animator;
}

namespace game {

class TransformPositionLerp : public zv::Behaviour, public IUpdateOptimizer {
 public:
  bool IsPlayer = false;
  bool MakeChild = false;  // carried as a child of the character while following
  zv::Ref<zv::Animator> m_Animator;
  // The bone followed: the nearest descendant of the character's object with this name (the
  // IK kit's bone lookup); the character itself, after a warning, when there is none.
  std::string BoneToFollow;
  glm::vec3 PositionOffset{0.0f};  // metres, in the object's own frame
  glm::vec3 RotationOffset{0.0f};  // Euler degrees
  bool LerpPosition = false;       // following is on
  float PositionLerpSpeed = 2;
  float PositionLerpTimer = 0;  // seconds since following started
  zv::Ref<zv::Transform> currentParent;
  float speed = 0;

  // Switches following on or off.
  void StartLerp(bool value);
  void AddUpdate() override;
  void RemoveUpdate() override;
  // The following step.
  void TickUpdate() override;

 protected:
  void OnEnable() override { AddUpdate(); }
  void OnDisable() override { RemoveUpdate(); }

 private:
  zv::Transform* Bone(zv::Transform& character);

  bool boneWarned_ = false;  // once per follow: the tick runs every frame
};

}  // namespace game
