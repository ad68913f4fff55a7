/*
 * Registers the four life-cycle events by name so that scenes can bind to them; the firing itself
 * sits inline in the class.
 */
#include "level/EventTriggers.h"

#include "platform/reflect/Registration.h"

namespace game {

ZV_REGISTER_COMPONENT(EventTriggers, "EventTriggers",
                      field("CreatedEvent", &EventTriggers::CreatedEvent),
                      field("EnabledEvent", &EventTriggers::EnabledEvent),
                      field("FirstEnabledEvent", &EventTriggers::FirstEnabledEvent),
                      field("DisabledEvents", &EventTriggers::DisabledEvents));

}  // namespace game
