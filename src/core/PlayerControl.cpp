#include "core/PlayerControl.h"

#include "platform/reflect/Registration.h"

namespace game {

// The switch is declared here once; every input component derived from this base has it.
ZV_REGISTER_COMPONENT(PlayerControl, "PlayerControl",
                      field("CanControl", &PlayerControl::CanControl));

}  // namespace game
