#pragma once
// On panels over which the in-house banners stay hidden; the policy's banner returns on close.

#include "platform/engine/Behaviour.h"

namespace game {

class HideBanner : public zv::Behaviour {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
