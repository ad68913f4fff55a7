#pragma once
// An animation-state behaviour that sets a boolean parameter on entering, while in and on leaving
// its state.

#include <string>

#include "platform/animation/StateMachineBehaviour.h"

namespace game {

class m_AnimatorSetBool : public zv::StateMachineBehaviour {
 public:
  std::string BoolString = "StickToGround";
  bool BoolEnterValue = false;
  bool BoolUpdate = false;
  bool BoolExitValue = false;

  void OnStateEnter(zv::Animator& animator) override;
  void OnStateUpdate(zv::Animator& animator) override;
  void OnStateExit(zv::Animator& animator) override;
};

}  // namespace game
