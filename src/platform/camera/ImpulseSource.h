#pragma once
// ImpulseSource: sends camera shakes. Each GenerateImpulse starts a shake of `amplitude` metres
// that fades out over `duration` seconds of game time; every virtual camera hears it (scaled by its
// impulseGain) wherever it is. Directions and phases come from the run's seeded random generator,
// so a run repeats exactly.

#include "platform/engine/Behaviour.h"

namespace zv {

class ImpulseSource : public Behaviour {
 public:
  float amplitude = 0.25f;  // metres at the start [Limits: 0 <= value]
  float duration = 0.5f;    // seconds [Limits: 0 < value]; 0 or less sends nothing

  // Starts one shake.
  void GenerateImpulse();
};

}  // namespace zv
