#pragma once
// SignalReceiver: the scene events a cut-scene's signal markers call, by signal name.
//   { "type": "SignalReceiver",
//     "signals": [ { "name": "StartGrading", "event": [ { "ref": "Papers", "call": ... } ] } ] }

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace zv {

struct SignalReaction {
  std::string name;
  SceneEvent event;
};

class SignalReceiver : public Behaviour {
 public:
  std::vector<SignalReaction> signals;
  // Invokes the event of every reaction of that name; an unknown name logs a warning.
  void Receive(const std::string& signal);
};

}  // namespace zv
