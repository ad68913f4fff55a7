/*
 * Holds the run-wide level index, starting at 0, and registers it by name.
 */
#include "level/level_selection_script.h"

#include "platform/reflect/Registration.h"

namespace game {

int level_selection_script::level = 0;

ZV_REGISTER_STATIC("level_selection_script.level", &level_selection_script::level);

}  // namespace game
