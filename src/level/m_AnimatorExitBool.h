#pragma once
// An animation-state behaviour that clears a boolean parameter on leaving its state.

#include <string>

#include "platform/animation/StateMachineBehaviour.h"

namespace game {

class m_AnimatorExitBool : public zv::StateMachineBehaviour {
 public:
  std::string BoolString;

  void OnStateExit(zv::Animator& animator) override;
};

}  // namespace game
