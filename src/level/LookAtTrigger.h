#pragma once
// A volume that turns its lookers toward whoever walks in (about the vertical axis only, once, at
// entry) and fires its events on entry and exit.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace game {

class LookAtTrigger : public zv::Behaviour {
 public:
  std::vector<std::string> TriggerTags{"Player"};
  std::vector<zv::Ref<zv::Transform>> Looker;
  zv::SceneEvent OnVolumeEnterEvent;
  zv::SceneEvent OnVolumeExitEvent;

 protected:
  void OnTriggerEnter(zv::Collider& other) override;
  void OnTriggerExit(zv::Collider& other) override;

 private:
  void TurnToward(zv::Transform& looker, const glm::vec3& body) const;
};

}  // namespace game
