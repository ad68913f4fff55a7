#pragma once
// On cut-scene objects: the smart banner accompanies the object while the policy has no banner.

#include "platform/engine/Behaviour.h"

namespace game {

class TimelineAdsController : public zv::Behaviour {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
