#pragma once
// Scene events that fire with the object's life: when created, each time enabled, the first time
// enabled, each time disabled.

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace game {

class EventTriggers : public zv::Behaviour {
 public:
  zv::SceneEvent CreatedEvent;
  zv::SceneEvent EnabledEvent;
  zv::SceneEvent FirstEnabledEvent;
  zv::SceneEvent DisabledEvents;

 protected:
  void Awake() override { CreatedEvent.Invoke(); }
  void OnEnable() override { EnabledEvent.Invoke(); }
  void Start() override { FirstEnabledEvent.Invoke(); }
  void OnDisable() override { DisabledEvents.Invoke(); }
};

}  // namespace game
