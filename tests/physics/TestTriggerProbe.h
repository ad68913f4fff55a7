#pragma once
// TestTriggerProbe ("TestTriggerProbe" in scene data): a behaviour that records every trigger
// callback it gets as "Enter(<other>)" or "Exit(<other>)", <other> being the other collider's
// object name. Tests hook extra behaviour into the callbacks.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace zv {
class Collider;
}

namespace zvtest {

class TestTriggerProbe : public zv::Behaviour {
 public:
  // Every callback so far, in order.
  std::vector<std::string> calls;
  // Runs after a callback is recorded (enter true for OnTriggerEnter).
  std::function<void(TestTriggerProbe&, zv::Collider& other, bool enter)> hook;

  // Records "Enter(<other>)".
  void OnTriggerEnter(zv::Collider& other) override;
  // Records "Exit(<other>)".
  void OnTriggerExit(zv::Collider& other) override;
};

}  // namespace zvtest
