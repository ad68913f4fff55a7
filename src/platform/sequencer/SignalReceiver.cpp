/*
 * Compares a signal with each reaction's name exactly, case included, and invokes the matching
 * events in list order. The registrations at the end open the same fields and Receive to the
 * reflection layer.
 */
#include "platform/sequencer/SignalReceiver.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace zv {

void SignalReceiver::Receive(const std::string& signal) {
  bool found = false;
  for (const SignalReaction& r : signals) {
    if (r.name != signal) continue;
    // A match counts even when its event calls nothing; the warning is for names no reaction
    // carries.
    found = true;
    r.event.Invoke();
  }
  if (!found) {
    log::Warning("Signal receiver " + gameObject()->Path() + " has no reaction to \"" + signal +
                 "\"");
  }
}

ZV_REGISTER_RECORD(SignalReaction, "SignalReaction", field("name", &SignalReaction::name),
                   field("event", &SignalReaction::event));
ZV_REGISTER_COMPONENT(SignalReceiver, "SignalReceiver", field("signals", &SignalReceiver::signals),
                      operation("Receive", &SignalReceiver::Receive));

}  // namespace zv
