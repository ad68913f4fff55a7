#pragma once
// Offers a button (the HUD's action button unless another is set) for one press: arming shows the
// button with this component's reaction as its only run-time listener; the press fires the reaction
// (and an armed extra one), then takes the listener away and hides the button.

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace zv {
class Button;
}

namespace game {

class ConditionalTriggerEvents;

class ButtonEventsAssign : public zv::Behaviour {
 public:
  zv::Ref<zv::Button> Button;  // none: the HUD's action button
  zv::SceneEvent OnButtonClick;
  zv::Ref<ConditionalTriggerEvents> ConditionalEvents;

  // Shows the button with this reaction as its only run-time listener.
  void AssignEvents();
  // The press: the reaction once, then the button is disarmed and hidden.
  void Events();
  void AddConditionalEvent(ConditionalTriggerEvents* events);
  void RemoveConditionalEvent();
};

}  // namespace game
