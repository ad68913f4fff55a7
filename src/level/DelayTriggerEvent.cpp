/*
 * Waits out the delay as a routine and then invokes Events, either silently or while writing the
 * remaining seconds to TimerText.
 */
#include "level/DelayTriggerEvent.h"

#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/Text.h"

namespace game {

void DelayTriggerEvent::TriggerEvent(float time) {
  StartRoutine(Countdown(time));
}

zv::Routine DelayTriggerEvent::Countdown(float time) {
  if (!TimerText) {
    co_await zv::Seconds(time);
    Events.Invoke();
    co_return;
  }
  float remaining = time;
  while (!zv::Approximately(remaining, 0.0f)) {
    // If the text disappears during the wait, the countdown ends here and Events is not invoked.
    if (!TimerText) co_return;
    TimerText->gameObject()->SetActive(true);
    // Stopping at zero lets the loop's end test succeed even when a frame is longer than the time
    // left.
    remaining = std::max(0.0f, remaining - zv::Time::deltaTime());
    TimerText->text = std::to_string(static_cast<int>(std::lround(remaining)));
    co_await zv::NextFrame();
  }
  if (TimerText) TimerText->gameObject()->SetActive(false);
  Events.Invoke();
}

ZV_REGISTER_COMPONENT(DelayTriggerEvent, "DelayTriggerEvent",
                      field("Events", &DelayTriggerEvent::Events),
                      field("TimerText", &DelayTriggerEvent::TimerText),
                      operation("TriggerEvent", &DelayTriggerEvent::TriggerEvent));

}  // namespace game
