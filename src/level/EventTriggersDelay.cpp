/*
 * Starts a timed routine on enabling, which waits for the delay and then fires the event.
 */
#include "level/EventTriggersDelay.h"

#include "platform/reflect/Registration.h"

namespace game {

void EventTriggersDelay::OnEnable() {
  StartRoutine(FireLater());
}

zv::Routine EventTriggersDelay::FireLater() {
  // The delay is read once per enabling; a later change counts from the next one.
  co_await zv::Seconds(EnableDelay);
  EnabledEvent.Invoke();
}

ZV_REGISTER_COMPONENT(EventTriggersDelay, "EventTriggersDelay",
                      field("EnableDelay", &EventTriggersDelay::EnableDelay),
                      field("EnabledEvent", &EventTriggersDelay::EnabledEvent));

}  // namespace game
