#pragma once
// GrounderFBBIK: foot grounding on a full-body character. For now it holds the state the game sets
// (its weight and its own enabled flag); the feet are not solved.

#include "platform/engine/Behaviour.h"

namespace zv {

class GrounderFBBIK : public Behaviour {
 public:
  // How much the feet follow the ground [Limits: 0 <= value <= 1]; outside acts as the limit.
  float weight = 1.0f;

  // weight clamped to 0..1.
  [[nodiscard]] float effectiveWeight() const;
};

}  // namespace zv
