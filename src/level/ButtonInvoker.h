#pragma once
// Presses a button from a scene event: every listener of its press runs, as if it were pressed.

#include "platform/engine/Behaviour.h"

namespace zv {
class Button;
}

namespace game {

class ButtonInvoker : public zv::Behaviour {
 public:
  zv::Ref<zv::Button> Button;

  // Runs the button's press event.
  void OnClickInvokeButtton();
};

}  // namespace game
