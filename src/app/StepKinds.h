#pragma once
// The kinds of runner step, each with the function that reads its body. A step is a JSON object
// { "at": seconds, "<kind>": body }; a new kind is one parser function and one row of the table in
// StepKinds.cpp. Kinds whose module is not there yet are listed without a parser, so a script that
// uses them is refused with a clear message instead of an unknown-kind error.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/ReadContext.h"

namespace app {

class StepContext;

class StepKinds {
 public:
  using Action = std::function<void(StepContext&)>;
  // Reads and checks a step's body found at `path` (relative to the step, "/call"); returns an
  // empty action after reporting every problem through ctx. Nothing is loaded yet: ctx checks
  // references for their shape only.
  using Parser = Action (*)(const zv::Json& body, const std::string& path, zv::ReadContext& ctx);

  struct Kind {
    std::string_view name;
    Parser parse = nullptr;  // nullptr: not available yet
  };

  // The kind of this name, or nullptr.
  [[nodiscard]] static const Kind* Find(std::string_view name);
  [[nodiscard]] static const std::vector<Kind>& All();
  // "call, print, set, ..." for messages.
  [[nodiscard]] static std::string Names();
};

}  // namespace app
