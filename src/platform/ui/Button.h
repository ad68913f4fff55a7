#pragma once
// Button: a pressable UI object. A press runs onClick: the calls authored in content first, then
// the listeners the game added at run time.

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace zv {

class Button : public Behaviour {
 public:
  // Whether presses are taken; an enclosing CanvasGroup can also turn them off.
  bool interactable = true;
  // What a press does.
  SceneEvent onClick;

  // Whether a press would be taken now: interactable, active and enabled, and no enclosing
  // CanvasGroup turns interaction off.
  [[nodiscard]] bool IsInteractable() const;
  // Presses the button: runs onClick when IsInteractable(); returns whether it ran.
  bool Press();
};

}  // namespace zv
