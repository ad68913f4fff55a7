#pragma once
// The way back from a screen: when the player presses the virtual button "Cancel" (Escape on the
// desktop, the back key on a phone) and nothing else took the press, takes it and invokes
// onBack, which the scene wires to whatever "back" means there: the pause panel in a level, the
// main menu from a selection screen, the quit dialog in the main menu.

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace game {

class BackKey : public zv::Behaviour {
 public:
  zv::SceneEvent onBack;

  // Runs onBack, as the key does.
  void Back();

 protected:
  void Update() override;
};

}  // namespace game
