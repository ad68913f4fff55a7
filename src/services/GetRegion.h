#pragma once
// Finds out from the device's public address whether the player is in Russia and keeps the answer
// in the setting "IsRussia" (1 or 0). One lookup starts when the component is first enabled.

#include "platform/engine/Behaviour.h"

namespace game {

class GetRegion : public zv::Behaviour {
 public:
  // Starts another lookup (for a control).
  void GetCountry();

 protected:
  void Start() override;

 private:
  // The lookup: 2 s of real time, the address from the echo service, its country from the
  // geolocation service. Failures are logged and leave the setting as it was.
  zv::Routine SetCountry();
};

}  // namespace game
