/*
 * Maps an animation event's name to a scene event through a linear search of the table.
 */
#include "level/AnimationEventTriggers.h"

#include "platform/reflect/Registration.h"

namespace game {

void AnimationEventTriggers::EventTrigger(const std::string& str) {
  for (const AnimationEvents& entry : AnimationCallBacks) {
    // The match is exact, including letter case.
    if (entry.EventCallBack == str) {
      entry.OnEventCallBack.Invoke();
      // Leaving at once also keeps the loop from stepping on through a table that the listeners
      // may have changed.
      return;
    }
  }
}

ZV_REGISTER_RECORD(AnimationEvents, "AnimationEvents",
                   field("EventCallBack", &AnimationEvents::EventCallBack),
                   field("OnEventCallBack", &AnimationEvents::OnEventCallBack));
ZV_REGISTER_COMPONENT(AnimationEventTriggers, "AnimationEventTriggers",
                      field("AnimationCallBacks", &AnimationEventTriggers::AnimationCallBacks),
                      operation("EventTrigger", &AnimationEventTriggers::EventTrigger));

}  // namespace game
