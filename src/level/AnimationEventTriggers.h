#pragma once
// Answers a character's animation events by name from a table of scene events.

#include <string>
#include <vector>

#include "level/AnimationEvents.h"
#include "platform/engine/Behaviour.h"

namespace game {

class AnimationEventTriggers : public zv::Behaviour {
 public:
  std::vector<AnimationEvents> AnimationCallBacks;

  // Runs the first entry named `str`; a name no entry has does nothing.
  void EventTrigger(const std::string& str);
};

}  // namespace game
