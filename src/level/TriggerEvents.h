#pragma once
// A trigger volume of the level script: fires its events when a body with a listed tag walks in
// or out, with an extra reaction the script may arm for each, and takes the action button offered
// inside the volume away when the body walks out.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace game {

class ConditionalTriggerEvents;

class TriggerEvents : public zv::Behaviour {
 public:
  std::vector<std::string> TriggerTags{"Player"};
  zv::SceneEvent OnVolumeEnterEvent;
  zv::SceneEvent OnVolumeExitEvent;
  zv::Ref<ConditionalTriggerEvents> OnEnterConditionalEvents;
  zv::Ref<ConditionalTriggerEvents> OnExitConditionalEvents;

  // Arms or disarms the extra reaction on entry and on exit.
  void AddOnEnterConditionalEvent(ConditionalTriggerEvents* events);
  void AddOnExitConditionalEvent(ConditionalTriggerEvents* events);
  void RemoveOnEnterConditionalEvent();
  void RemoveOnExitConditionalEvent();

 protected:
  void OnTriggerEnter(zv::Collider& other) override;
  void OnTriggerExit(zv::Collider& other) override;
};

}  // namespace game
