#pragma once
// Shows the award the first time this object appears in the scene; showing it again later does
// nothing more. The award cut-scene switches it on once the applause is over.

#include "platform/engine/Behaviour.h"

namespace game {

class clap_end : public zv::Behaviour {
 protected:
  void Start() override;
};

}  // namespace game
