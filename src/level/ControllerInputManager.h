#pragma once
// Reads the touch controls for the player character. Its movement arrives with the character
// work; for now it carries the control switch the level's managers use.

#include "platform/engine/Behaviour.h"

namespace game {

class ControllerInputManager : public zv::Behaviour {
 public:
  bool CanControl = true;  // false freezes the player's input
};

}  // namespace game
