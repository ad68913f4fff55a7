/*
 * Registers the sentence record's fields by name so that conversations can be filled from authored
 * data.
 */
#include "level/Dialogue.h"

#include "level/ActionTrigger.h"
#include "platform/reflect/Registration.h"

namespace game {

ZV_REGISTER_RECORD(Dialogue, "Dialogue", field("sentences", &Dialogue::sentences),
                   field("Actions", &Dialogue::Actions),
                   field("TriggerEvents", &Dialogue::TriggerEvents));

}  // namespace game
