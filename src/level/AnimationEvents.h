#pragma once
// One row of an animation-event table: an event name and what it runs.

#include <string>

#include "platform/events/SceneEvent.h"

namespace game {

struct AnimationEvents {
  std::string EventCallBack;       // the animation event's name
  zv::SceneEvent OnEventCallBack;  // run when it fires
};

}  // namespace game
