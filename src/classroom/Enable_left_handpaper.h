#pragma once
// Puts the paper prop in the teacher's left hand the first time this object appears in the scene; showing
// it again later does nothing more. Cut-scenes switch such objects on to time the prop.

#include "platform/engine/Behaviour.h"

namespace game {

class Enable_left_handpaper : public zv::Behaviour {
 protected:
  void Start() override;
};

}  // namespace game
