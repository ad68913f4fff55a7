/*
 * Registers the component under its name, with no fields or operations.
 */
#include "classroom/start_paper.h"

#include "platform/reflect/Registration.h"

namespace game {

ZV_REGISTER_COMPONENT(start_paper, "start_paper");

}  // namespace game
