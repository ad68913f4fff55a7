/*
 * Registers the component for reflection, with its pose root as a field.
 */
#include "platform/ik/HandPoser.h"

#include "platform/reflect/Registration.h"

namespace zv {

ZV_REGISTER_COMPONENT(HandPoser, "HandPoser", field("poseRoot", &HandPoser::poseRoot));

}  // namespace zv
