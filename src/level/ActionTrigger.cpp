/*
 * Runs one named action on a character and, if a pose point is set, moves the character there over
 * the following frames. SetAction resolves the character, starts the action and its extras, and
 * puts TickUpdate in the GameManager's tick list. TickUpdate then counts timer up to its limit,
 * sets PositionSet and leaves the list. StopAction ends the action and IK without touching that
 * placement.
 */
#include "level/ActionTrigger.h"

#include <algorithm>

#include "core/GameManager.h"
#include "level/AnimationEventTriggers.h"
#include "level/HumanoidBehavior.h"
#include "level/StateIK.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/reflect/Registration.h"

namespace game {

void ActionTrigger::SetAction() {
  // Reset before anything else, so an action started during a running placement gets the full
  // placement time again.
  PositionSet = false;
  timer = 0;
  // A character set by hand wins over the player. The one found here is kept, so later actions
  // skip the lookup.
  if (IsPlayer && !Behavior) {
    zv::Ref<GameManager> gm = GameManager::Instance();
    if (gm && gm->Player) Behavior = gm->Player->gameObject()->GetComponent<HumanoidBehavior>();
  }
  if (!Behavior) {
    zv::log::Warning("ActionTrigger on " + gameObject()->Path() + ": no character to perform " +
                     ActionToPerform);
    return;
  }
  Behavior->SetAction(ActionToPerform, this);
  // With no table of its own, the trigger leaves the character's current one in place.
  if (AnimationEvents) Behavior->AnimationTriggers = AnimationEvents;
  if (Ik) Ik->SetIk(true);
  if (TeleportPosition) AddUpdate();
  OnActionStart.Invoke();
}

void ActionTrigger::StopAction() {
  if (Behavior) Behavior->StopAction();
  if (Ik) Ik->SetIk(false);
  OnActionStop.Invoke();
}

void ActionTrigger::AddUpdate() {
  // A new action while still placing restarts the placement; it must not tick twice a frame.
  if (placing_) return;
  placing_ = true;
  GameManager::AddTick(MulticastCallback::Make<&ActionTrigger::TickUpdate>(this), "ActionTrigger");
}

// The flag makes this a no-op outside a placement, so OnDestroy can call it whatever the state.
void ActionTrigger::RemoveUpdate() {
  if (!placing_) return;
  placing_ = false;
  GameManager::RemoveTick(MulticastCallback::Make<&ActionTrigger::TickUpdate>(this));
}

void ActionTrigger::TickUpdate() {
  if (PositionSet) return;
  if (!Behavior || !TeleportPosition) {
    RemoveUpdate();
    return;
  }
  zv::Transform* character = Behavior->transform();
  const float dt = zv::Time::deltaTime();
  // Snapping repeats until the timer runs out, overriding other movement in between: 0.5 s at 0.02
  // s a frame is about 25 placements.
  if (!Lerp) {
    character->SetPositionAndRotation(TeleportPosition->position(), TeleportPosition->rotation());
    timer += dt;
    if (timer >= PositionSetTimer) {
      PositionSet = true;
      RemoveUpdate();
    }
    return;
  }
  // The step is a share of the remaining distance, capped at 1 so a long frame cannot overshoot.
  // At 0.02 s and speed 2 it covers 4% of what is left.
  const float f = std::min(1.0f, dt * LerpSpeed);
  character->SetPosition(glm::mix(character->position(), TeleportPosition->position(), f));
  character->SetRotation(glm::slerp(character->rotation(), TeleportPosition->rotation(),
                                    std::clamp(dt * LerpSpeed, 0.0f, 1.0f)));
  timer += dt;
  // Time ends the glide, not arrival: after 2 s of such steps about 2% of the distance remains.
  if (timer >= PositionLerpTimer) {
    PositionSet = true;
    RemoveUpdate();
  }
}

ZV_REGISTER_COMPONENT(ActionTrigger, "ActionTrigger", field("IsPlayer", &ActionTrigger::IsPlayer),
                      field("ActionToPerform", &ActionTrigger::ActionToPerform),
                      field("Behavior", &ActionTrigger::Behavior),
                      field("AnimationEvents", &ActionTrigger::AnimationEvents),
                      field("TeleportPosition", &ActionTrigger::TeleportPosition),
                      field("Lerp", &ActionTrigger::Lerp),
                      field("LerpSpeed", &ActionTrigger::LerpSpeed),
                      field("Ik", &ActionTrigger::Ik),
                      field("OnActionStart", &ActionTrigger::OnActionStart),
                      field("OnActionStop", &ActionTrigger::OnActionStop),
                      field("PositionSetTimer", &ActionTrigger::PositionSetTimer),
                      field("PositionLerpTimer", &ActionTrigger::PositionLerpTimer),
                      field("PositionSet", &ActionTrigger::PositionSet),
                      field("timer", &ActionTrigger::timer),
                      operation("SetAction", &ActionTrigger::SetAction),
                      operation("StopAction", &ActionTrigger::StopAction));

}  // namespace game
