#include "platform/ui/Button.h"

#include "platform/reflect/Registration.h"
#include "platform/ui/CanvasGroup.h"

namespace zv {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(*gameObject());
}

bool Button::Press() {
  if (!IsInteractable()) return false;
  // A call may destroy this button (closing its panel for good); run a copy so the event being
  // walked does not go away under it.
  const SceneEvent event = onClick;
  event.Invoke();
  return true;
}

ZV_REGISTER_COMPONENT(Button, "Button", field("interactable", &Button::interactable),
                      field("onClick", &Button::onClick), operation("Press", &Button::Press));

}  // namespace zv
