/*
 * Sets the parameter named by BoolString to false on the animator that leaves the state; entering
 * and staying in it change nothing.
 */
#include "level/m_AnimatorExitBool.h"

#include "platform/animation/Animator.h"
#include "platform/reflect/Registration.h"

namespace game {

void m_AnimatorExitBool::OnStateExit(zv::Animator& animator) {
  animator.SetBool(BoolString, false);
}

ZV_REGISTER_STATE_BEHAVIOUR(m_AnimatorExitBool, "m_AnimatorExitBool",
                            field("BoolString", &m_AnimatorExitBool::BoolString));

}  // namespace game
