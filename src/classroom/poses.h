#pragma once
// Gives a seated student one of twelve idle poses through the "pose" parameter of the animation
// controller on the same object: the pose set in the scene (1 to 12), or a random one from 1 to 11
// for any other value.

#include "platform/engine/Behaviour.h"

namespace game {

class poses : public zv::Behaviour {
 public:
  int pose = 0;

 protected:
  void Start() override;
};

}  // namespace game
