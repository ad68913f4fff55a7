/*
 * Turns a JSON array into checked steps and runs them as their time comes. Each element goes
 * through ParseStep, where the step's kind supplies the function that RunDue later calls;
 * ReadHeader then looks for a recording's header among the steps that passed. Problems in the
 * steps are collected instead of stopping at the first, and one is enough for no script to be
 * returned. At run time done_ runs parallel to steps_ and marks what has run.
 */
#include "app/RunnerScript.h"

#include <cmath>

#include "app/RunOptions.h"
#include "app/RunnerReadContext.h"
#include "app/StepContext.h"
#include "app/StepKinds.h"
#include "platform/scene/ContentFolder.h"

namespace app {
namespace {

// Reads one step; false after adding its problems to `errors`.
bool ParseStep(const zv::Json& j, int index, const zv::ProjectSettings& project,
               std::vector<std::string>& errors, ScriptStep& out) {
  const std::string name = "step " + std::to_string(index);
  if (!j.is_object()) {
    errors.push_back(name + ": expected an object { \"at\": seconds, \"<kind>\": ... }, got " +
                     zv::JsonExcerpt(j));
    return false;
  }
  out.index = index;
  // Problems with the time or the keys only clear ok, so one pass can report several of them for
  // the same step.
  bool ok = true;
  if (j.contains("at")) {
    const zv::Json& at = j["at"];
    // The type test comes first, because get<double>() throws on a value such as a string. Without
    // "at" the step keeps its default of 0.
    if (!at.is_number() || !std::isfinite(at.get<double>()) || at.get<double>() < 0) {
      errors.push_back(name + ": /at: expected real seconds since start (a number >= 0), got " +
                       zv::JsonExcerpt(at));
      ok = false;
    } else {
      out.at = at.get<double>();
    }
  }
  const StepKinds::Kind* kind = nullptr;
  for (const auto& [key, value] : j.items()) {
    if (key == "at") continue;
    const StepKinds::Kind* k = StepKinds::Find(key);
    if (!k) {
      errors.push_back(name + ": \"" + key + "\" is not a step kind (" + StepKinds::Names() + ")");
      ok = false;
    } else if (kind) {
      errors.push_back(name + ": a step does one thing, this one has both \"" +
                       std::string(kind->name) + "\" and \"" + key + "\"");
      ok = false;
    } else {
      kind = k;
    }
  }
  if (!kind) {
    if (ok) errors.push_back(name + ": expected one of " + StepKinds::Names());
    return false;
  }
  if (!kind->parse) {
    errors.push_back(name + ": \"" + std::string(kind->name) + "\" is not available yet");
    return false;
  }
  out.kind = std::string(kind->name);
  out.source = j;
  RunnerReadContext checker(project);
  const std::string path = "/" + out.kind;
  out.run = kind->parse(j[out.kind], path, checker);
  for (const auto& e : checker.errors()) errors.push_back(name + ": " + e);
  // A kind that gives back neither a function nor an error still gets a line here, so a false
  // result always comes with a message.
  if (!out.run && checker.errors().empty()) errors.push_back(name + ": " + path + ": not valid");
  return ok && out.run && checker.errors().empty();
}

// A recording's header comes first, at 0: the run is set up from it before any frame.
std::optional<RecordedSession> ReadHeader(const zv::Json& doc, const std::vector<ScriptStep>& steps,
                                          const zv::ProjectSettings& project,
                                          std::vector<std::string>& errors) {
  std::optional<RecordedSession> header;
  for (const ScriptStep& step : steps) {
    if (step.kind != RecordedSession::kKind) continue;
    // The index is the place in the file, not in `steps`, which lacks the steps that failed: if
    // step 0 failed, a header at step 1 sits in steps[0] but is still refused. Past this test,
    // doc[0] is the header's own element.
    if (step.index != 0 || step.at != 0) {
      errors.push_back("step " + std::to_string(step.index) + ": /" + RecordedSession::kKind +
                       ": a recording's header is the first step, at 0");
      continue;
    }
    RunnerReadContext checker(project);
    header = RecordedSession::Parse(doc[0][RecordedSession::kKind],
                                    std::string("/") + RecordedSession::kKind, checker);
  }
  return header;
}

}  // namespace

std::optional<RunnerScript> RunnerScript::ParseText(std::string_view text,
                                                    const zv::ProjectSettings& project,
                                                    std::vector<std::string>& errors) {
  zv::ContentErrors parseErrors;
  auto doc = zv::ContentFolder::ParseJson(std::string(text), "", parseErrors);
  if (!doc) {
    for (const auto& e : parseErrors) errors.push_back(e.message);
    return std::nullopt;
  }
  return Parse(*doc, project, errors);
}

std::optional<RunnerScript> RunnerScript::Parse(const zv::Json& doc,
                                                const zv::ProjectSettings& project,
                                                std::vector<std::string>& errors) {
  if (!doc.is_array()) {
    errors.push_back("expected a JSON array of steps, got " + zv::JsonExcerpt(doc));
    return std::nullopt;
  }
  RunnerScript script;
  bool ok = true;
  for (size_t i = 0; i < doc.size(); ++i) {
    ScriptStep step;
    if (ParseStep(doc[i], static_cast<int>(i), project, errors, step)) {
      script.steps_.push_back(std::move(step));
    } else {
      ok = false;
    }
  }
  // The caller's list may already hold lines, so its growth is compared, not its emptiness.
  const size_t problems = errors.size();
  script.recording_ = ReadHeader(doc, script.steps_, project, errors);
  if (!ok || errors.size() != problems) return std::nullopt;
  script.done_.assign(script.steps_.size(), false);
  return script;
}

void RunnerScript::RunDue(double now, StepContext& ctx) {
  for (size_t i = 0; i < steps_.size(); ++i) {
    // Steps need not be sorted by time: with "at" 2 and then 1, a call at now = 1 runs the second
    // and leaves the first for later.
    if (done_[i] || steps_[i].at > now + kTimeTolerance) continue;
    // Marked before it runs, so a step that throws is not run again.
    done_[i] = true;
    ctx.Begin(steps_[i].index);
    steps_[i].run(ctx);
    // The listener comes before the stop check, so it also hears of the step that quit or failed.
    if (onStepRun_) onStepRun_(steps_[i], now);
    if (ctx.quitRequested() || !ctx.failures().empty()) return;
  }
}

// The pointers reach into steps_ and hold only while this script lives.
std::vector<const ScriptStep*> RunnerScript::Pending() const {
  std::vector<const ScriptStep*> out;
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (!done_[i]) out.push_back(&steps_[i]);
  }
  return out;
}

}  // namespace app
