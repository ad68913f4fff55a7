/*
 * Each trigger callback first appends its line to calls and then runs the hook if one is set, so a
 * hook already finds its own callback recorded.
 */
#include "physics/TestTriggerProbe.h"

#include "platform/physics/Collider.h"
#include "platform/reflect/Registration.h"

namespace zvtest {

void TestTriggerProbe::OnTriggerEnter(zv::Collider& other) {
  calls.push_back("Enter(" + other.gameObject()->name + ")");
  if (hook) hook(*this, other, true);
}

void TestTriggerProbe::OnTriggerExit(zv::Collider& other) {
  calls.push_back("Exit(" + other.gameObject()->name + ")");
  if (hook) hook(*this, other, false);
}

ZV_REGISTER_COMPONENT(zvtest::TestTriggerProbe, "TestTriggerProbe");

}  // namespace zvtest
