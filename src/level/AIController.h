#pragma once
// Steers a student or parent: a navigation agent on a child object plans the way to the
// character's target, and every physics step its desired velocity goes to the character's
// locomotion as the move input, so that walking, turning and animation are the teacher's own.
// Until a scene event retargets it, the character follows the teacher (from the first frame the
// game manager exists).

#include <glm/glm.hpp>

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace zv {
class NavAgent;
class ReadContext;
}  // namespace zv

namespace game {

class CharacterController;

class AIController : public zv::Behaviour {
 public:
  zv::Ref<zv::Transform> target;  // where the character walks to; none: it stands
  float StoppingDistance = 2;     // metres from the target at which it has arrived

  // The navigation agent in the character's children (found when first enabled).
  [[nodiscard]] zv::Ref<zv::NavAgent> agent() const { return agent_; }
  // The locomotion on the same object (found when first enabled).
  [[nodiscard]] zv::Ref<CharacterController> character() const { return character_; }

  // Walks to `t` from now on; none makes the character stand still.
  void SetTarget(zv::Transform* t);
  // Follows the teacher from now on.
  void SetTargetPlayer();
  // Whether the character has arrived: no route being planned, within the stopping distance
  // along the route, standing still (or without a route), and the route reaching the target.
  [[nodiscard]] bool ReachDestination() const;
  // The horizontal unit direction `angleInDegrees` from the world's forward toward its right,
  // or from the character's own heading when `angleIsGlobal` is false.
  [[nodiscard]] glm::vec3 DirFromAngel(float angleInDegrees, bool angleIsGlobal) const;

  // A character that cannot walk (no agent in its children, no locomotion on its object) is a
  // content warning; at start it is one error line and the character stands.
  void CheckContent(zv::ReadContext& ctx, const std::string& path) const;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  zv::Routine FindPlayer();
  void ReattachAgent();
  // What keeps the character from walking, or "" when nothing does.
  [[nodiscard]] std::string WhatIsMissing() const;

  zv::Ref<zv::NavAgent> agent_;
  zv::Ref<CharacterController> character_;
};

}  // namespace game
