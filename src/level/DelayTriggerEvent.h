#pragma once
// A scene event fired some seconds after a call, optionally counting down on a text.

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace zv {
class Text;
}

namespace game {

class DelayTriggerEvent : public zv::Behaviour {
 public:
  zv::SceneEvent Events;
  zv::Ref<zv::Text> TimerText;  // optional countdown display

  // Fires Events after `time` seconds of game time; each call starts another countdown.
  void TriggerEvent(float time);

 private:
  zv::Routine Countdown(float time);
};

}  // namespace game
