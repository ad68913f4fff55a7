#include "platform/animation/Animator.h"

#include "platform/reflect/Registration.h"

namespace zv {

ZV_REGISTER_COMPONENT(Animator, "Animator", field("applyRootMotion", &Animator::applyRootMotion),
                      field("speed", &Animator::speed));

}  // namespace zv
