#include "level/ControllerInputManager.h"

#include "platform/reflect/Registration.h"

namespace game {

ZV_REGISTER_COMPONENT(ControllerInputManager, "ControllerInputManager",
                      field("CanControl", &ControllerInputManager::CanControl));

}  // namespace game
