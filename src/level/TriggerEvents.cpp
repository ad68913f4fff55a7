/*
 * Turns physics enter and exit callbacks into script events. Each callback resolves the collider
 * to its body's object, counts the listed tags that object carries and fires once per match, so an
 * object without a listed tag causes nothing at all. The armed reactions are single slots shared
 * by the arming methods and the callbacks.
 */
#include "level/TriggerEvents.h"

#include "level/ButtonEventsAssign.h"
#include "level/ConditionalTriggerEvents.h"
#include "level/TriggerTagMatch.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/Button.h"

namespace game {

// Arming replaces whatever reaction was there before; reactions do not add up.
void TriggerEvents::AddOnEnterConditionalEvent(ConditionalTriggerEvents* events) {
  OnEnterConditionalEvents = events;
}

void TriggerEvents::AddOnExitConditionalEvent(ConditionalTriggerEvents* events) {
  OnExitConditionalEvents = events;
}

void TriggerEvents::RemoveOnEnterConditionalEvent() {
  OnEnterConditionalEvents = nullptr;
}

void TriggerEvents::RemoveOnExitConditionalEvent() {
  OnExitConditionalEvents = nullptr;
}

void TriggerEvents::OnTriggerEnter(zv::Collider& other) {
  const int hits = MatchingTags(TriggerTags, *BodyOf(other));
  for (int i = 0; i < hits; ++i) {
    OnVolumeEnterEvent.Invoke();
    // The slot is read after the event has run, so a listener that arms or disarms the reaction
    // takes effect on this same entry.
    if (OnEnterConditionalEvents) OnEnterConditionalEvents->OnEvent();
  }
}

void TriggerEvents::OnTriggerExit(zv::Collider& other) {
  const int hits = MatchingTags(TriggerTags, *BodyOf(other));
  for (int i = 0; i < hits; ++i) {
    OnVolumeExitEvent.Invoke();
    if (OnExitConditionalEvents) OnExitConditionalEvents->OnEvent();
    auto* offer = GetComponent<ButtonEventsAssign>();
    // Hiding comes last, so the button ends up hidden even if a listener of the exit event has
    // just shown it.
    if (offer && offer->Button) offer->Button->gameObject()->SetActive(false);
  }
}

ZV_REGISTER_COMPONENT(
    TriggerEvents, "TriggerEvents", field("TriggerTags", &TriggerEvents::TriggerTags),
    field("OnVolumeEnterEvent", &TriggerEvents::OnVolumeEnterEvent),
    field("OnVolumeExitEvent", &TriggerEvents::OnVolumeExitEvent),
    field("OnEnterConditionalEvents", &TriggerEvents::OnEnterConditionalEvents),
    field("OnExitConditionalEvents", &TriggerEvents::OnExitConditionalEvents),
    operation("AddOnEnterConditionalEvent", &TriggerEvents::AddOnEnterConditionalEvent),
    operation("AddOnExitConditionalEvent", &TriggerEvents::AddOnExitConditionalEvent),
    operation("RemoveOnEnterConditionalEvent", &TriggerEvents::RemoveOnEnterConditionalEvent),
    operation("RemoveOnExitConditionalEvent", &TriggerEvents::RemoveOnExitConditionalEvent));

}  // namespace game
