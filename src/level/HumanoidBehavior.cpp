/*
 * Plays named actions on the character's animator and remembers the trigger that asked for them.
 * Starting up finds the animator and runs the default action; SetAction and StopAction then
 * cross-fade into and out of an action while keeping the animator's "Action" flag in step. LookAt
 * is separate and turns the body a little per call.
 */
#include "level/HumanoidBehavior.h"

#include <glm/gtc/quaternion.hpp>

#include "level/ActionTrigger.h"
#include "level/AnimationEventTriggers.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Time.h"
#include "platform/reflect/Registration.h"

namespace game {

void HumanoidBehavior::Init() {
  anim_ = GetComponent<zv::Animator>();
  SetDefaultState();
}

void HumanoidBehavior::SetDefaultState() {
  if (DefaultAction) DefaultAction->SetAction();
}

void HumanoidBehavior::SetAction(const std::string& action, ActionTrigger* trigger) {
  CurrentTrigger = trigger;
  ActionPerforming = action;
  // An action may be requested before Init has run, so the animator is looked up here too. The
  // trigger and action name above are recorded even when there is none.
  if (!anim_) anim_ = GetComponent<zv::Animator>();
  if (anim_) {
    anim_->CrossFadeInFixedTime(action, 0.1f);
    anim_->SetBool("Action", true);
  }
}

// CurrentTrigger and ActionPerforming keep their last values after the action stops.
void HumanoidBehavior::StopAction() {
  if (!anim_) anim_ = GetComponent<zv::Animator>();
  if (!anim_) return;
  anim_->SetBool("Action", false);
  anim_->CrossFadeInFixedTime("None", 0.1f);
}

void HumanoidBehavior::ActionEvents(const std::string& str) {
  if (AnimationTriggers) AnimationTriggers->EventTrigger(str);
}

void HumanoidBehavior::LookAt(zv::Transform* t, float timer) {
  if (!t) return;
  const glm::vec3 dir = t->position() - transform()->position();
  // A target at the character's own position gives no direction, and normalising it would yield
  // NaN.
  if (glm::length(dir) < 1e-6f) return;
  glm::quat target = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
  // Only the turn about the vertical axis remains.
  target.x = 0;
  // With x and z gone, w and y are both scaled down by the same pitch factor; normalising restores
  // the pure turn.
  target.z = 0;
  target = glm::normalize(target);
  // The fraction is of the turn still left: timer 5 at a 0.02 s frame covers a tenth. A lasting
  // turn therefore needs a call per frame, and the clamp stops a long frame from overshooting.
  const float f = std::clamp(timer * zv::Time::deltaTime(), 0.0f, 1.0f);
  transform()->SetRotation(glm::slerp(transform()->rotation(), target, f));
}

ZV_REGISTER_COMPONENT(HumanoidBehavior, "HumanoidBehavior",
                      field("CharacterName", &HumanoidBehavior::CharacterName),
                      field("DefaultAction", &HumanoidBehavior::DefaultAction),
                      field("ActionPerforming", &HumanoidBehavior::ActionPerforming),
                      field("CurrentTrigger", &HumanoidBehavior::CurrentTrigger),
                      field("AnimationTriggers", &HumanoidBehavior::AnimationTriggers),
                      operation("SetDefaultState", &HumanoidBehavior::SetDefaultState),
                      operation("StopAction", &HumanoidBehavior::StopAction),
                      operation("ActionEvents", &HumanoidBehavior::ActionEvents));

}  // namespace game
