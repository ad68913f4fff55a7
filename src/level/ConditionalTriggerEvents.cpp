/*
 * Exposes the event for scene data to fill and OnEvent as an operation that can be called by name.
 */
#include "level/ConditionalTriggerEvents.h"

#include "platform/reflect/Registration.h"

namespace game {

ZV_REGISTER_COMPONENT(ConditionalTriggerEvents, "ConditionalTriggerEvents",
                      field("OnConditionalEvent", &ConditionalTriggerEvents::OnConditionalEvent),
                      operation("OnEvent", &ConditionalTriggerEvents::OnEvent));

}  // namespace game
