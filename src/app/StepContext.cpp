/*
 * Reports what a running step finds, under the step number set by Begin: Warn logs at once, while
 * Fail only collects lines, which make RunDue stop.
 */
#include "app/StepContext.h"

#include "app/ObjectLookup.h"
#include "platform/engine/Log.h"

namespace app {

zv::GameObject* StepContext::Find(const std::string& ref) {
  zv::GameObject* found = ObjectLookup::Find(world_, ref);
  if (!found) Warn("\"" + ref + "\" names no object");
  return found;
}

void StepContext::Warn(std::string_view text) {
  zv::log::Runner(StepName() + ": " + std::string(text));
}

void StepContext::Fail(std::string_view text) {
  failures_.push_back(StepName() + ": " + std::string(text));
}

}  // namespace app
