#pragma once
// Switches the level brain's update method from scene events (smart updates for a cut-scene, the
// physics step for play).

#include "platform/camera/CameraBrain.h"
#include "platform/engine/Behaviour.h"

namespace game {

class CameraUpdateChanger : public zv::Behaviour {
 public:
  zv::CameraUpdateMethod m_UpdateMethod = zv::CameraUpdateMethod::FixedUpdate;

  // The level brain's update method becomes m_UpdateMethod.
  void ChangeCameraUpdateMode();
};

}  // namespace game
