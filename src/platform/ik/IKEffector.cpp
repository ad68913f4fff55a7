/*
 * Limits IK weights to 0..1 when they are read, leaving the stored fields as set, and registers
 * the effector record.
 */
#include "platform/ik/IKEffector.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/Registration.h"

namespace zv {

// NaN is tested first because std::clamp would hand it back unchanged.
float ClampWeight(float weight) {
  return std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
}

float IKEffector::EffectivePositionWeight() const {
  return ClampWeight(positionWeight);
}

float IKEffector::EffectiveRotationWeight() const {
  return ClampWeight(rotationWeight);
}

ZV_REGISTER_RECORD(IKEffector, "IKEffector", field("target", &IKEffector::target),
                   field("positionWeight", &IKEffector::positionWeight),
                   field("rotationWeight", &IKEffector::rotationWeight));

}  // namespace zv
