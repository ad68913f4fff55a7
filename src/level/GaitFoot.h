#pragma once
// A foot that lifts with the walk and run cycles, so that its step volume leaves the ground and
// touches down again at the gait's rhythm (and the StepTrigger beside it asks for a step).
//
// The mechanism is deliberately simple: while the character's animator plays one of `States`, the
// foot's local height follows the state's normalised time. Each cycle holds one step per foot;
// this foot touches down at `Phase` of the cycle, stays down for the first half after it and
// swings up to `LiftHeight` and back during the second half. In any other state the foot rests
// at the height it had when created. A rig that poses its feet from the animation itself does
// not need this component.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace zv {
class Animator;
}

namespace game {

class GaitFoot : public zv::Behaviour {
 public:
  zv::Ref<zv::Animator>
      m_Animator;  // the character's animator; the nearest in its parents if unset
  std::vector<std::string> States{"Walk", "Run"};  // looping states whose cycle holds two steps
  float Phase = 0;           // where in the cycle (0..1) this foot touches down
  float LiftHeight = 0.12f;  // metres, at the top of the swing

  // How high the foot is lifted at `normalizedTime` of a stepping state's cycle.
  [[nodiscard]] float LiftAt(float normalizedTime) const;

 protected:
  void Awake() override;
  // After the animation update, so the foot follows this frame's cycle.
  void LateUpdate() override;

 private:
  [[nodiscard]] bool Stepping() const;

  float restHeight_ = 0;
};

}  // namespace game
