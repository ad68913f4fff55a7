#pragma once
// StateMachineBehaviour: the base of a state behaviour, a small object a controller's state names
// in "behaviours" (registered with ZV_REGISTER_STATE_BEHAVIOUR, fields read from the asset). Each
// animator creates its own instances when it takes up the controller.
//
// Callbacks, during the animator's update (phase 8 of the frame):
//   OnStateEnter   when the state starts: at the start of the cross-fade into it (the animator's
//                  current state is then still the one being left), or in the first update for
//                  the default state.
//   OnStateUpdate  every update while the state plays, the entering state of a cross-fade too;
//                  also in the update that entered it, after OnStateEnter.
//   OnStateExit    when the state has been left: at the end of the cross-fade out of it (the
//                  animator's current state is then already the new one).
// A callback may change the animator's parameters, cross-fade or swap its controller; a swap ends
// that update at once.

#include <string>

#include "platform/engine/Object.h"

namespace zv {

class Animator;

class StateMachineBehaviour : public Object {
 public:
  ~StateMachineBehaviour() override;

  // The state came into play.
  virtual void OnStateEnter(Animator& animator) {}
  // The state played for one more update.
  virtual void OnStateUpdate(Animator& animator) {}
  // The state has been left.
  virtual void OnStateExit(Animator& animator) {}

  // The name of the state this instance belongs to.
  [[nodiscard]] const std::string& stateName() const { return stateName_; }

 private:
  friend class Animator;
  std::string stateName_;
};

}  // namespace zv
