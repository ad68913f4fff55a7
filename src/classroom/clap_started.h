#pragma once
// Starts the award applause the first time this object appears in the scene; showing it again
// later does nothing more. Cut-scenes switch it on to time the applause.

#include "platform/engine/Behaviour.h"

namespace game {

class Assign_player_refrences;

class clap_started : public zv::Behaviour {
 public:
  zv::Ref<Assign_player_refrences> obj;  // the classroom relay whose award group applauds

 protected:
  void Start() override;
};

}  // namespace game
