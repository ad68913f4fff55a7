#pragma once
// A fade with its settings, for scene bindings: Fade() runs it on Fading.Instance.

#include "level/FadingMode.h"
#include "platform/engine/Behaviour.h"

namespace game {

class FadeCall : public zv::Behaviour {
 public:
  FadingMode Mode = FadingMode::FadeOut;
  float Speed = 1;
  float wait = 1;  // seconds of game time before the cover moves

  // Starts this fade on the scene's fade cover.
  void Fade();
};

}  // namespace game
