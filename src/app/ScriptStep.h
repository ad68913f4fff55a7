#pragma once
// One step of a runner script, read and checked: when it runs and what it does.

#include <functional>
#include <string>

#include "platform/reflect/ReadContext.h"

namespace app {

class StepContext;

struct ScriptStep {
  int index = 0;     // position in the script, counted from 0 like a JSON pointer
  double at = 0;     // real seconds since start
  std::string kind;  // "call", "print", ...
  std::function<void(StepContext&)> run;
  zv::Json source;  // the step as the script wrote it
};

}  // namespace app
