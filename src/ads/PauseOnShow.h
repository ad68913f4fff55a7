#pragma once
// On a panel whose display pauses the game: audio pauses and game time all but stops (a time
// scale of 0.0001, so game time still creeps on); closing restores what was there on opening.

#include "platform/engine/Behaviour.h"

namespace game {

class PauseOnShow : public zv::Behaviour {
 public:
  static constexpr float kPausedScale = 0.0001f;

  float currentTimeScale = 1;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
