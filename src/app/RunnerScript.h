#pragma once
// A runner script: a JSON array of steps, read and checked as a whole before the run starts.
// A step runs at the start of the first frame whose real time is at least its "at"; the steps of
// one frame run in file order.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/RecordedSession.h"
#include "app/ScriptStep.h"
#include "platform/reflect/ReadContext.h"

namespace app {

class RunnerScript {
 public:
  // Reads a script; on any problem nothing is returned and `errors` gets one line per problem,
  // naming the step: "step 2: /call/component: expected a registered component type, ...".
  [[nodiscard]] static std::optional<RunnerScript> ParseText(std::string_view text,
                                                             const zv::ProjectSettings& project,
                                                             std::vector<std::string>& errors);
  [[nodiscard]] static std::optional<RunnerScript> Parse(const zv::Json& doc,
                                                         const zv::ProjectSettings& project,
                                                         std::vector<std::string>& errors);

  // Runs, in file order, every step not run yet whose time has come by `now` (real seconds).
  // Stops early when a step asks to quit or fails.
  void RunDue(double now, StepContext& ctx);
  // Called with every step RunDue runs, after it ran (a recording of the session keeps them).
  void OnStepRun(std::function<void(const ScriptStep&, double now)> listener) {
    onStepRun_ = std::move(listener);
  }
  // Steps that have not run yet.
  [[nodiscard]] std::vector<const ScriptStep*> Pending() const;
  [[nodiscard]] const std::vector<ScriptStep>& steps() const { return steps_; }
  // How the session started, when the script is a recording of one (its first step).
  [[nodiscard]] const std::optional<RecordedSession>& recording() const { return recording_; }

 private:
  std::vector<ScriptStep> steps_;
  std::vector<bool> done_;
  std::optional<RecordedSession> recording_;
  std::function<void(const ScriptStep&, double)> onStepRun_;
};

}  // namespace app
