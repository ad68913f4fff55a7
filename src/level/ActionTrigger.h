#pragma once
// Makes a character perform a named action: its animation state, an optional pose point it is
// placed at (snapped or glided), hand IK for the length of the action, and start and stop events.

#include <string>

#include "core/IUpdateOptimizer.h"
#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace game {

class AnimationEventTriggers;
class HumanoidBehavior;
class StateIK;

class ActionTrigger : public zv::Behaviour, public IUpdateOptimizer {
 public:
  bool IsPlayer = false;  // the action is the player's: Behavior defaults to the player's
  std::string ActionToPerform = "None";
  zv::Ref<HumanoidBehavior> Behavior;
  zv::Ref<AnimationEventTriggers> AnimationEvents;
  zv::Ref<zv::Transform> TeleportPosition;  // pose point
  bool Lerp = false;                        // glide instead of snapping
  float LerpSpeed = 2;
  zv::Ref<StateIK> Ik;
  zv::SceneEvent OnActionStart;
  zv::SceneEvent OnActionStop;
  float PositionSetTimer = 0.5f;  // how long the snap is repeated
  float PositionLerpTimer = 2;    // how long the glide runs
  bool PositionSet = false;       // placement is over
  float timer = 0;

  // Starts the action on the character.
  void SetAction();
  // Stops it; a placement still running goes on.
  void StopAction();
  void AddUpdate() override;
  void RemoveUpdate() override;
  // The placement step, while placing.
  void TickUpdate() override;

 protected:
  void OnDestroy() override { RemoveUpdate(); }

 private:
  bool placing_ = false;  // in the tick list
};

}  // namespace game
