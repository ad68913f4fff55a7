#include "level/ButtonInvoker.h"

#include "platform/reflect/Registration.h"
#include "platform/ui/Button.h"

namespace game {

void ButtonInvoker::OnClickInvokeButtton() {
  // The press event itself, whether or not the button would take a press now.
  if (Button) Button->onClick.Invoke();
}

ZV_REGISTER_COMPONENT(ButtonInvoker, "ButtonInvoker", field("Button", &ButtonInvoker::Button),
                      operation("OnClickInvokeButtton", &ButtonInvoker::OnClickInvokeButtton));

}  // namespace game
