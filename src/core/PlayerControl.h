#pragma once
// What the game manager needs of the player's input component: a switch that freezes it. The
// input component itself lives with the level; the manager finds it through this base.

#include "platform/engine/Behaviour.h"

namespace game {

class PlayerControl : public zv::Behaviour {
 public:
  bool CanControl = true;  // false freezes the player's input

 protected:
  // Only as the base of an input component: content cannot add one on its own.
  PlayerControl() = default;
};

}  // namespace game
