#pragma once
// A named humanoid (the teacher, a student, a parent) that performs actions: an animation state
// entered by cross-fade, with a table answering the action's animation events.

#include <string>

#include "platform/engine/Behaviour.h"

namespace zv {
class Animator;
}

namespace game {

class ActionTrigger;
class AnimationEventTriggers;

class HumanoidBehavior : public zv::Behaviour {
 public:
  std::string CharacterName;  // shown by the dialogue box
  zv::Ref<ActionTrigger> DefaultAction;
  std::string ActionPerforming;
  zv::Ref<ActionTrigger> CurrentTrigger;
  zv::Ref<AnimationEventTriggers> AnimationTriggers;  // answers the current action's events

  // Looks up the animator and starts the default action.
  void Init();
  // Starts the default action, if there is one.
  void SetDefaultState();
  // Plays the action's animation state and remembers who asked.
  virtual void SetAction(const std::string& action, ActionTrigger* trigger);
  // Leaves the action for the "None" state.
  void StopAction();
  // Forwards an animation event to the current action's table.
  void ActionEvents(const std::string& str);
  // Turns about the vertical axis towards `t` by `timer` x the frame time.
  void LookAt(zv::Transform* t, float timer);
  [[nodiscard]] zv::Animator* animator() const { return anim_.Get(); }

 protected:
  void Start() override { Init(); }

 private:
  zv::Ref<zv::Animator> anim_;
};

}  // namespace game
