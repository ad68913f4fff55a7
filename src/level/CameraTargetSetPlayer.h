#pragma once
// Points the scene virtual camera on its object at the player's model: once a game manager exists,
// the camera follows and/or aims at the model the player's CharacterController leans.

#include "platform/engine/Behaviour.h"

namespace game {

class CameraTargetSetPlayer : public zv::Behaviour {
 public:
  bool SetFollow = true;
  bool SetLookAt = true;

 protected:
  void OnEnable() override;

 private:
  zv::Routine PointAtPlayer();
};

}  // namespace game
