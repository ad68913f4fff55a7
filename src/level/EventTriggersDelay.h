#pragma once
// A scene event that fires a while after each time the object is enabled.

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace game {

class EventTriggersDelay : public zv::Behaviour {
 public:
  float EnableDelay = 0;  // seconds of game time
  zv::SceneEvent EnabledEvent;

 protected:
  void OnEnable() override;

 private:
  zv::Routine FireLater();
};

}  // namespace game
