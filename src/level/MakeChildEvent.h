#pragma once
// A carrying volume: whoever walks in becomes its object's child (keeping its world pose) and moves
// with it, and is put back at the top of the scene when it walks out.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace game {

class MakeChildEvent : public zv::Behaviour {
 public:
  std::vector<std::string> TriggerTags{"Player"};
  zv::SceneEvent OnVolumeEnterEvent;
  zv::SceneEvent OnVolumeExitEvent;

 protected:
  void OnTriggerEnter(zv::Collider& other) override;
  void OnTriggerExit(zv::Collider& other) override;
};

}  // namespace game
