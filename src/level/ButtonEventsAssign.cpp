/*
 * Lends a button to this component for a single press. AssignEvents finds, shows and arms it; the
 * click calls Events, which runs the reactions and then disarms and hides it.
 */
#include "level/ButtonEventsAssign.h"

#include "level/ConditionalTriggerEvents.h"
#include "level/UIManager.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/Button.h"

namespace game {

void ButtonEventsAssign::AssignEvents() {
  if (!Button) {
    // The HUD button found here is stored, so later armings reuse it.
    if (zv::Ref<UIManager> ui = UIManager::Instance()) Button = ui->ActionButton;
  }
  if (!Button) return;
  Button->gameObject()->SetActive(true);
  // The button may be shared, so whoever armed it last replaces the earlier reactions.
  Button->onClick.RemoveAllListeners();
  // The listener holds a reference and tests it on the press, so it does nothing once this
  // component is gone.
  const zv::Ref<ButtonEventsAssign> self(this);
  Button->onClick.AddListener([self] {
    if (self) self->Events();
  });
}

void ButtonEventsAssign::Events() {
  OnButtonClick.Invoke();
  // The extra reaction stays set after the press and fires again next time, until
  // RemoveConditionalEvent clears it.
  if (ConditionalEvents) ConditionalEvents->OnConditionalEvent.Invoke();
  if (!Button) return;
  Button->onClick.RemoveAllListeners();
  Button->gameObject()->SetActive(false);
}

void ButtonEventsAssign::AddConditionalEvent(ConditionalTriggerEvents* events) {
  ConditionalEvents = events;
}

void ButtonEventsAssign::RemoveConditionalEvent() {
  ConditionalEvents = nullptr;
}

ZV_REGISTER_COMPONENT(ButtonEventsAssign, "ButtonEventsAssign",
                      field("Button", &ButtonEventsAssign::Button),
                      field("OnButtonClick", &ButtonEventsAssign::OnButtonClick),
                      field("ConditionalEvents", &ButtonEventsAssign::ConditionalEvents),
                      operation("AssignEvents", &ButtonEventsAssign::AssignEvents),
                      operation("Events", &ButtonEventsAssign::Events),
                      operation("AddConditionalEvent", &ButtonEventsAssign::AddConditionalEvent),
                      operation("RemoveConditionalEvent",
                                &ButtonEventsAssign::RemoveConditionalEvent));

}  // namespace game
