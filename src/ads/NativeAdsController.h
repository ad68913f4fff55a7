#pragma once
// On a panel that carries the native ad: opening it shows the native view (and the smart banner
// when the policy has no banner); closing it brings the policy's banner back and arms the late-
// panel guard.

#include "platform/engine/Behaviour.h"

namespace game {

class NativeAdsController : public zv::Behaviour {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
