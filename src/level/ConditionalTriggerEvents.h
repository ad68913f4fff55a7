#pragma once
// An extra reaction that level scripts arm on a volume or on the action button for a while and
// disarm again.

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace game {

class ConditionalTriggerEvents : public zv::Behaviour {
 public:
  zv::SceneEvent OnConditionalEvent;

  // Fires the reaction.
  void OnEvent() { OnConditionalEvent.Invoke(); }
};

}  // namespace game
