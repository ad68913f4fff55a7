/*
 * Registers the grounding weight for reflection and reads it through the clamp the IK effectors
 * use.
 */
#include "platform/ik/GrounderFBBIK.h"

#include "platform/ik/IKEffector.h"
#include "platform/reflect/Registration.h"

namespace zv {

float GrounderFBBIK::effectiveWeight() const {
  return ClampWeight(weight);
}

ZV_REGISTER_COMPONENT(GrounderFBBIK, "GrounderFBBIK", field("weight", &GrounderFBBIK::weight));

}  // namespace zv
