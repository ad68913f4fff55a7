#pragma once
// The cheating incident: ten seconds after it is started, the student puts his paper down, the
// incident's trigger and canvas appear and the countdown restarts at 30 seconds (its minutes
// keep their value).

#include "platform/engine/Behaviour.h"

namespace zv {
class Animator;
}

namespace game {

class cheatibg_first_boy : public zv::Behaviour {
 public:
  zv::Ref<zv::Animator> cheater;  // bool parameter "paper"
  zv::Ref<zv::GameObject> trigger;
  zv::Ref<zv::GameObject> canvas;
  zv::Ref<zv::GameObject> Time;  // the countdown display
  zv::Ref<zv::GameObject> time_back;

  // Schedules the incident in 10 seconds of game time; each call schedules one.
  void Startcheating();
  void cheat();
};

}  // namespace game
