#pragma once
// A destination of the guidance line. The level's script switches its object on when a step
// sends the teacher here and off when she arrives; switching it on shows the line, switching it
// off hides it.

#include "platform/engine/Behaviour.h"

namespace game {

class PathTarget : public zv::Behaviour {
 protected:
  // Shows the guidance line (when the level has a path manager).
  void OnEnable() override;
  // Hides the guidance line (when the level has a path manager).
  void OnDisable() override;
};

}  // namespace game
