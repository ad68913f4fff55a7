#pragma once
// Animator: plays a character's animation controller. Its state machine, parameters and root
// motion arrive with the animation module; for now it holds the settings content gives it.

#include "platform/engine/Behaviour.h"

namespace zv {

class Animator : public Behaviour {
 public:
  bool applyRootMotion = false;
  float speed = 1.0f;
};

}  // namespace zv
