#pragma once
// IKEffector: one end of a limb the full-body solver pulls towards a target ("IKEffector" in scene
// data, a record of FullBodyBipedIK). Weights outside 0..1 act as the nearest limit.

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace zv {

struct IKEffector {
  // Where the limb reaches; none leaves it at rest.
  Ref<Transform> target;
  // How far the position goes from rest to the target [Limits: 0 <= value <= 1].
  float positionWeight = 0.0f;
  // How far the rotation turns from rest to the target's [Limits: 0 <= value <= 1].
  float rotationWeight = 0.0f;

  // positionWeight clamped to 0..1 (NaN reads 0).
  [[nodiscard]] float EffectivePositionWeight() const;
  // rotationWeight clamped to 0..1 (NaN reads 0).
  [[nodiscard]] float EffectiveRotationWeight() const;
};

// `weight` clamped to 0..1, NaN read as 0: how every IK weight is taken.
[[nodiscard]] float ClampWeight(float weight);

}  // namespace zv
