#pragma once
// Sits on the root of every character a cut-scene animates (the teacher included) and hands the
// character's body to the cut-scene and back: while one plays, the root's animator loses its state
// machine, the foot grounding is off and the visible model is detached so the cut-scene can move
// it freely; after every frame the root follows the model, so that the character stands where the
// cut-scene left it when control comes back.

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/Behaviour.h"
#include "platform/ik/GrounderFBBIK.h"

namespace game {

class TimelineManager;

class TimelineHandler : public zv::Behaviour {
 public:
  zv::Ref<zv::Animator> m_Character;  // the visible model's animator, below the root
  std::shared_ptr<const zv::AnimatorController> AnimatorController;  // the root's own, saved
  zv::Ref<zv::Animator> m_Animator;                                  // the root's animator
  zv::Ref<zv::GrounderFBBIK> m_Grounder;                             // the feet's grounding
  zv::Ref<TimelineManager> m_TimelineManager;
  bool isInit = false;

  // Finds the root's parts and remembers its state machine.
  void Init();
  // Hands the character to a cut-scene (true) or takes it back (false).
  void IsTimeLine(bool timeline);

 protected:
  // Keeps root and model together once every per-frame update has run.
  void LateUpdate() override;

 private:
  // Where the model rests below the root (read by Init), so that a model drawn above the root's
  // origin lands back in its place.
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
