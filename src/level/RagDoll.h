#pragma once
// Switches its object's animation off after a random 1 to 4 seconds.

#include "platform/engine/Behaviour.h"

namespace game {

class RagDoll : public zv::Behaviour {
 public:
  float time = 0;     // seconds until the animation stops
  float counter = 0;  // seconds so far

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
