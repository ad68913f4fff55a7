/*
 * Writes one boolean animator parameter at three moments of a state's life, with a separate value
 * for each.
 */
#include "level/m_AnimatorSetBool.h"

#include "platform/animation/Animator.h"
#include "platform/reflect/Registration.h"

namespace game {

void m_AnimatorSetBool::OnStateEnter(zv::Animator& animator) {
  animator.SetBool(BoolString, BoolEnterValue);
}

// Written again on every update, so it soon replaces the entry value: with BoolEnterValue true and
// BoolUpdate false, the parameter stays true only until the first update.
void m_AnimatorSetBool::OnStateUpdate(zv::Animator& animator) {
  animator.SetBool(BoolString, BoolUpdate);
}

void m_AnimatorSetBool::OnStateExit(zv::Animator& animator) {
  animator.SetBool(BoolString, BoolExitValue);
}

ZV_REGISTER_STATE_BEHAVIOUR(m_AnimatorSetBool, "m_AnimatorSetBool",
                            field("BoolString", &m_AnimatorSetBool::BoolString),
                            field("BoolEnterValue", &m_AnimatorSetBool::BoolEnterValue),
                            field("BoolUpdate", &m_AnimatorSetBool::BoolUpdate),
                            field("BoolExitValue", &m_AnimatorSetBool::BoolExitValue));

}  // namespace game
