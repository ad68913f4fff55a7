/*
 * Reads an animator controller from JSON, checks it and later creates its state behaviours. Parse
 * fills a Parsed in a fixed order, parameters, states, default state and then transitions, because
 * the later parts turn names into indices of the earlier ones. An error is reported with its path
 * and reading goes on, so one run shows many mistakes, but a document with any error gives no
 * controller. Each behaviour entry is tried on a throwaway instance while reading and kept as JSON
 * with its assets; CreateBehaviour reads that again to give an animator its own instance.
 */
#include "platform/animation/AnimatorController.h"

#include <functional>
#include <initializer_list>
#include <optional>

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/CreateAs.h"
#include "platform/reflect/KeyedRead.h"
#include "platform/reflect/NestedReadContext.h"
#include "platform/reflect/Registry.h"
#include "platform/reflect/RereadContext.h"
#include "platform/scene/AssetDatabase.h"

namespace zv {
namespace {

using Json = nlohmann::json;
using Kind = AnimatorController::ParameterKind;
using Compare = AnimatorController::Compare;

std::string Quote(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// Reading the asset: state behaviours' fields go through a nested context, whose kept assets let
// each animator's instances read the same fields again without the asset database.
using ParseContext = NestedReadContext;

// Creating a state behaviour for an animator: the fields were checked when the asset was read.
class InstanceContext : public RereadContext {
 public:
  // Keeps a reference to the entry, which must outlive the context; CreateBehaviour uses it only
  // within one call.
  explicit InstanceContext(const AnimatorController::BehaviourEntry& entry)
      : RereadContext(entry.assets), entry_(entry) {}
  // No document is being read at this point, so there is no outer context to collect the error and
  // it goes to the log.
  void Error(const std::string& path, const std::string& message) override {
    log::Warning("State behaviour " + entry_.type->name + ": " + path + ": " + message);
  }
  // Does nothing and leaves the callback uncalled, so an object reference in a behaviour's fields
  // stays as the new instance had it.
  void ResolveRef(const std::string&, const std::string&, const std::string&, RefPicker,
                  std::function<void(Object*)>) override {}

 private:
  const AnimatorController::BehaviourEntry& entry_;
};

// Reports keys of `object` that are not in `keys`.
void CheckKeys(const Json& object, const std::string& path,
               std::initializer_list<std::string_view> keys, const std::string& what,
               ReadContext& ctx) {
  // The allowed keys are joined only for the message, as in "name, kind, default".
  std::string list;
  for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view k : keys) known = known || key == k;
    // An unknown key is an error rather than ignored, or a misspelt optional key would quietly
    // leave its default in force.
    if (!known) {
      ctx.Error(path + "/" + key, Quote(key) + " is not a key of " + what + " (" + list + ")");
    }
  }
}

std::optional<Kind> KindOf(const Json& v, ReadContext& ctx) {
  std::string s;
  // A value that isn't a string and a word that is no kind both end as nullopt; ReadParameters
  // words the error for either.
  if (!ReadsAs(v, s, ctx)) return std::nullopt;
  if (s == "float") return Kind::Float;
  if (s == "bool") return Kind::Bool;
  if (s == "int") return Kind::Int;
  if (s == "trigger") return Kind::Trigger;
  return std::nullopt;
}

// "expected a number to compare the float "Walk" with" and the like, for a default or a value.
std::string ValueExpected(Kind kind) {
  switch (kind) {
    case Kind::Float:
      return Codec<double>::Expected();
    case Kind::Int:
      return Codec<int>::Expected();
    case Kind::Bool:
    case Kind::Trigger:
      return Codec<bool>::Expected();
  }
  return "a value";
}

// Reads `v` as a value of the parameter's kind into `out` (0 or 1 for a bool).
template <class T>
bool ReadValueAs(const Json& v, double& out, ReadContext& ctx) {
  // Read into a local first, so a failure leaves `out` untouched and a parameter keeps its
  // built-in default. True becomes 1 and false 0, the same numbers Animator compares flags as.
  T value{};
  if (!ReadsAs(v, value, ctx)) return false;
  out = static_cast<double>(value);
  return true;
}

// An int parameter goes through the int reader although the result is a double. Each int fits a
// double exactly, so the conversion back when an animator is built loses nothing.
bool ReadValue(const Json& v, Kind kind, double& out, ReadContext& ctx) {
  switch (kind) {
    case Kind::Float:
      return ReadValueAs<double>(v, out, ctx);
    case Kind::Int:
      return ReadValueAs<int>(v, out, ctx);
    case Kind::Bool:
    case Kind::Trigger:
      return ReadValueAs<bool>(v, out, ctx);
  }
  return false;
}

// The reading of one document; the pieces end up in the controller.
struct Parsed {
  // The position in this list is the parameter's identity from here on: conditions store it, and
  // the animator keeps its values in the same order.
  std::vector<AnimatorController::Parameter> parameters;
  // Kept the same length as parameters; an entry is pushed to both together.
  std::vector<bool> parameterSound;  // false: kind unreadable, so its conditions go unchecked
  std::vector<AnimatorController::State> states;
  std::vector<AnimatorController::Transition> transitions;
  std::vector<int> anyState;
  int defaultState = 0;

  [[nodiscard]] int FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
      if (parameters[i].name == name) return static_cast<int>(i);
    }
    return AnimatorController::kNone;
  }
  // A linear search that gives the first match. The readers refuse duplicate names, so there is
  // only one.
  [[nodiscard]] int FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
      if (states[i].name == name) return static_cast<int>(i);
    }
    return AnimatorController::kNone;
  }
};

// The optional array `key` of `owner`: nullptr when absent, or when it is something else, which
// is reported as not being `expected`.
const Json* OptionalArray(const Json& owner, const std::string& at, const char* key,
                          const std::string& expected, ReadContext& ctx) {
  // A missing key and a wrong type look the same to the caller, which skips the section, but only
  // the second is reported.
  if (!owner.contains(key)) return nullptr;
  const Json& list = owner[key];
  if (list.is_array()) return &list;
  ctx.Error(at + "/" + key, "expected " + expected + ", got " + JsonExcerpt(list));
  return nullptr;
}

// Whether an array entry is an object; anything else is reported as not being `expected`.
bool IsObjectEntry(const Json& entry, const std::string& at, const std::string& expected,
                   ReadContext& ctx) {
  if (entry.is_object()) return true;
  ctx.Error(at, "expected " + expected + ", got " + JsonExcerpt(entry));
  return false;
}

void ReadParameters(const Json& doc, Parsed& out, ReadContext& ctx) {
  const Json* list = OptionalArray(
      doc, "", "parameters", "an array of parameters { \"name\", \"kind\", \"default\" }", ctx);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string at = "/parameters/" + std::to_string(i);
    const Json& p = (*list)[i];
    if (!IsObjectEntry(p, at, "a parameter { \"name\", \"kind\", \"default\" }", ctx)) continue;
    CheckKeys(p, at, {"name", "kind", "default"}, "a parameter", ctx);
    AnimatorController::Parameter param;
    if (!ReadKeyed(p, "name", at, param.name, true, "the parameter's name (a non-empty string)",
                   ctx, NonEmpty)) {
      // Without a usable name nothing could refer to the parameter, so it is dropped rather than
      // kept half read.
      continue;
    }
    // The first one of that name stays, and conditions go on resolving to it.
    if (out.FindParameter(param.name) != AnimatorController::kNone) {
      ctx.Error(at + "/name",
                "a second parameter named " + Quote(param.name) + " (parameter names are unique)");
      continue;
    }
    std::optional<Kind> kind = p.contains("kind") ? KindOf(p["kind"], ctx) : std::nullopt;
    if (!kind) {
      ctx.Error(at + "/kind", "expected the kind \"float\", \"bool\", \"int\" or \"trigger\"" +
                                  (p.contains("kind") ? ", got " + JsonExcerpt(p["kind"]) : ""));
    }
    // A parameter of unreadable kind is still recorded, as a placeholder Float marked unsound. Its
    // conditions then find the name and don't add a misleading error about an unknown parameter.
    param.kind = kind.value_or(Kind::Float);
    // Without a known kind there is no telling what the default should look like, so it isn't
    // checked.
    if (kind && p.contains("default")) {
      if (*kind == Kind::Trigger) {
        ctx.Error(at + "/default", "a trigger has no default: it starts unset");
      } else if (!ReadValue(p["default"], *kind, param.defaultValue, ctx)) {
        ctx.Error(at + "/default", "expected " + ValueExpected(*kind) + " as the default of the " +
                                       AnimatorController::KindName(*kind) + " " +
                                       Quote(param.name) + ", got " + JsonExcerpt(p["default"]));
      }
    }
    out.parameters.push_back(std::move(param));
    // False marks the placeholder; ReadCondition tests it before it looks at the kind.
    out.parameterSound.push_back(kind.has_value());
  }
}

void ReadEvents(const Json& state, const std::string& at, AnimatorController::State& s,
                bool lengthKnown, ReadContext& ctx) {
  const Json* list =
      OptionalArray(state, at, "events", "an array of events { \"time\", \"call\", \"arg\" }", ctx);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string e = at + "/events/" + std::to_string(i);
    const Json& ev = (*list)[i];
    if (!IsObjectEntry(ev, e, "an event { \"time\", \"call\", \"arg\" }", ctx)) continue;
    CheckKeys(ev, e, {"time", "call", "arg"}, "an event", ctx);
    AnimatorController::Event event;
    const float length = s.length;
    // The time must lie from 0 to the clip's length, with a small tolerance for rounding: in a
    // clip of 2 s, 2.0 is accepted and 2.1 is not. If the length itself was unreadable, only the
    // lower bound is tested, so one mistake isn't reported twice.
    bool ok = ReadKeyed(
        ev, "time", e, event.time, true,
        lengthKnown
            ? "the event's time in seconds within the clip (0 to " + FormatReal(length) + ")"
            : std::string("the event's time in seconds within the clip"),
        ctx, [&](float t) { return t >= 0 && (!lengthKnown || t <= length + 1e-6); });
    // The read stands before `&& ok`, so it still runs and reports its own error when the time was
    // already wrong.
    ok = ReadKeyed(ev, "call", e, event.call, true,
                   "the name of the operation to call (a non-empty string)", ctx, NonEmpty) &&
         ok;
    ok = ReadKeyed(ev, "arg", e, event.arg, false, "the text to pass (a string)", ctx) && ok;
    // Events keep the document's order, which is also the order they fire in within one pass.
    if (ok) s.events.push_back(std::move(event));
  }
}

void ReadBehaviours(const Json& state, const std::string& at, AnimatorController::State& s,
                    ParseContext& ctx) {
  const Json* list = OptionalArray(state, at, "behaviours",
                                   "an array of state behaviours { \"type\", ...fields }", ctx);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string b = at + "/behaviours/" + std::to_string(i);
    const Json& entry = (*list)[i];
    std::string typeName;
    if (!entry.is_object() || !entry.contains("type") || !ReadsAs(entry["type"], typeName, ctx)) {
      ctx.Error(b + "/type", "expected the state behaviour's registered type name in \"type\"");
      continue;
    }
    const TypeInfo* type = Registry::Get().Find(typeName);
    // Needs a type that is registered as a state behaviour and can be created, since both the
    // trial below and each animator make instances of it.
    if (!type || type->kind != TypeKind::StateBehaviour || !type->createObject) {
      ctx.Error(b + "/type", Quote(typeName) + " is not a registered state-behaviour type");
      continue;
    }
    // A trial instance checks every field now, so content errors show when the asset is read.
    std::unique_ptr<StateMachineBehaviour> trial = CreateAs<StateMachineBehaviour>(*type);
    if (!trial) {
      ctx.Error(b + "/type", Quote(typeName) + " is not a StateMachineBehaviour");
      continue;
    }
    // Emptied first so that the assets kept with this entry are those of its own fields, not of an
    // earlier entry.
    ctx.assets.clear();
    // The context counts the errors of the whole document, so a rise during ReadFields is what
    // shows that this entry failed.
    const int before = ctx.errors();
    // "type" is named as a key to pass over, because it chooses the class and isn't one of its
    // fields.
    type->ReadFields(*trial, entry, ctx, b, {"type"});
    if (ctx.errors() != before) continue;
    // The trial instance is destroyed at the end of this pass. The type, the JSON and the assets
    // are what CreateBehaviour needs to make another.
    s.behaviours.push_back({type, entry, std::move(ctx.assets)});
  }
}

void ReadStates(const Json& doc, Parsed& out, ParseContext& ctx) {
  // At least one state is required: defaultState starts at 0 and must point at a state.
  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty()) {
    ctx.Error("/states",
              "expected the states as a non-empty array of { \"name\", \"length\", "
              "\"loop\", ... }" +
                  (doc.contains("states") ? ", got " + JsonExcerpt(doc["states"]) : std::string()));
    return;
  }
  const Json& list = doc["states"];
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = "/states/" + std::to_string(i);
    const Json& st = list[i];
    if (!st.is_object()) {
      ctx.Error(at,
                "expected a state { \"name\", \"length\", \"loop\", ... }, got " + JsonExcerpt(st));
      continue;
    }
    CheckKeys(st, at,
              {"name", "length", "loop", "rootMotion", "rootTurn", "speed", "events", "behaviours"},
              "a state", ctx);
    AnimatorController::State s;
    if (!ReadKeyed(st, "name", at, s.name, true, "the state's name (a non-empty string)", ctx,
                   NonEmpty)) {
      continue;
    }
    // A state of this name could not be told apart from the any-state marker when a transition
    // names it.
    if (s.name == "*") {
      ctx.Error(at + "/name",
                "\"*\" stands for any state in a transition's \"from\"; give the "
                "state a name of its own");
      continue;
    }
    if (out.FindState(s.name) != AnimatorController::kNone) {
      ctx.Error(at + "/name",
                "a second state named " + Quote(s.name) + " (state names are unique)");
      continue;
    }
    // The lower limit matters beyond this check: Animator divides by the length to get normalised
    // time and to count a looping clip's passes.
    const bool lengthKnown =
        ReadKeyed(st, "length", at, s.length, true, "the clip's length in seconds (0.001 to 86400)",
                  ctx, [](float v) { return v >= 0.001 && v <= 86400; });
    if (st.contains("loop")) Codec<bool>::Read(s.loop, st["loop"], ctx, at + "/loop");
    if (st.contains("rootMotion")) {
      Codec<glm::vec3>::Read(s.rootMotion, st["rootMotion"], ctx, at + "/rootMotion");
    }
    ReadKeyed(st, "rootTurn", at, s.rootTurn, false, "degrees per second (a number)", ctx);
    // Negative speeds are refused because event firing relies on clip time not running backwards.
    // A speed of 0 is allowed and holds the clip where it is.
    ReadKeyed(st, "speed", at, s.speed, false, "a playback multiplier (0 to 1000)", ctx,
              [](float v) { return v >= 0 && v <= 1000; });
    ReadEvents(st, at, s, lengthKnown, ctx);
    ReadBehaviours(st, at, s, ctx);
    // Reached even when an optional field was wrong, so that transitions naming this state don't
    // report it as unknown. The recorded error still makes Parse refuse the document.
    out.states.push_back(std::move(s));
  }
}

void ReadDefault(const Json& doc, Parsed& out, ReadContext& ctx) {
  if (!doc.contains("default")) return;  // the first state
  std::string name;
  if (!ReadKeyed(doc, "default", "", name, true, "the name of the state to start in", ctx)) return;
  // Works only after ReadStates has filled the list.
  const int s = out.FindState(name);
  if (s == AnimatorController::kNone) {
    ctx.Error("/default", Quote(name) + " is not a state of this controller");
    return;
  }
  out.defaultState = s;
}

// One [param, op, value] or [trigger]; false when it is unsound.
bool ReadCondition(const Json& c, const std::string& at, const Parsed& in,
                   AnimatorController::Condition& out, ReadContext& ctx) {
  // Two forms exist: ["Speed", ">", 0.5] becomes the index of Speed, Greater and 0.5, while
  // ["Jump"] asks whether the trigger Jump is set. Two entries fit neither form.
  if (!c.is_array() || (c.size() != 1 && c.size() != 3)) {
    ctx.Error(at,
              "expected a condition [parameter, op, value] or a trigger "
              "[name], got " +
                  JsonExcerpt(c));
    return false;
  }
  std::string name;
  if (!ReadsAs(c[0], name, ctx)) {
    ctx.Error(at + "/0", "expected a parameter's name, got " + JsonExcerpt(c[0]));
    return false;
  }
  const int p = in.FindParameter(name);
  if (p == AnimatorController::kNone) {
    ctx.Error(at + "/0", Quote(name) + " is not a parameter of this controller");
    return false;
  }
  if (!in.parameterSound[p]) return false;  // its own error is reported already
  const Kind kind = in.parameters[p].kind;
  const std::string kindName = AnimatorController::KindName(kind);
  // The index, not the name, is stored, so an animator checks a condition without a lookup.
  out.parameter = p;
  if (c.size() == 1) {
    if (kind != Kind::Trigger) {
      ctx.Error(at, Quote(name) + (kind == Kind::Int ? " is an " : " is a ") + kindName +
                        ": compare it as [" + Quote(name) + ", op, value]");
      return false;
    }
    // IsSet comes only from this form and thus only with a trigger; Evaluate relies on it to find
    // the flags to clear.
    out.compare = Compare::IsSet;
    return true;
  }
  if (kind == Kind::Trigger) {
    ctx.Error(at, Quote(name) + " is a trigger: write it alone as [" + Quote(name) + "]");
    return false;
  }
  std::string op;
  ReadsAs(c[1], op, ctx);  // anything else is no operator, reported below
  if (op == ">") {
    out.compare = Compare::Greater;
  } else if (op == "<") {
    out.compare = Compare::Less;
  } else if (op == "==") {
    out.compare = Compare::Equal;
  } else if (op == "!=") {
    out.compare = Compare::NotEqual;
  } else {
    ctx.Error(at + "/1", "expected \">\", \"<\", \"==\" or \"!=\", got " + JsonExcerpt(c[1]));
    return false;
  }
  // Decides which kinds may use the operator: floats take only > and <, bools only == and !=, and
  // ints all four.
  const bool ordering = out.compare == Compare::Greater || out.compare == Compare::Less;
  if (kind == Kind::Float && !ordering) {
    ctx.Error(at + "/1", "the float " + Quote(name) +
                             " is compared with \">\" or \"<\" (floats are "
                             "never exactly equal), "
                             "got " +
                             Quote(op));
    return false;
  }
  if (kind == Kind::Bool && ordering) {
    ctx.Error(at + "/1",
              "the bool " + Quote(name) + " is compared with \"==\" or \"!=\", got " + Quote(op));
    return false;
  }
  // For a bool the value becomes 0 or 1, so ["Open", "==", true] compares the flag's number with
  // 1.
  if (!ReadValue(c[2], kind, out.value, ctx)) {
    ctx.Error(at + "/2", "expected " + ValueExpected(kind) + " to compare the " + kindName + " " +
                             Quote(name) + " with, got " + JsonExcerpt(c[2]));
    return false;
  }
  return true;
}

// A state named at object[key] ("*" allowed when anyAllowed); kNone after an error.
int ReadStateName(const Json& object, const char* key, const std::string& path, const Parsed& in,
                  bool anyAllowed, ReadContext& ctx) {
  const std::string at = path + "/" + key;
  std::string name;
  if (!ReadKeyed(object, key, path, name, true,
                 std::string("the name of a state") + (anyAllowed ? " or \"*\"" : ""), ctx)) {
    return AnimatorController::kNone;
  }
  if (name == "*") {
    // A value of its own, apart from kNone, so that ReadTransitions can tell "any state" from a
    // failed name.
    if (anyAllowed) return AnimatorController::kAnyState;
    ctx.Error(at,
              "a transition goes to one state; \"*\" (any state) is only "
              "for \"from\"");
    return AnimatorController::kNone;
  }
  const int s = in.FindState(name);
  if (s == AnimatorController::kNone) {
    ctx.Error(at, Quote(name) + " is not a state of this controller");
  }
  // Still kNone if the name wasn't found; the caller tests for it, so there is no separate return.
  return s;
}

void ReadTransitions(const Json& doc, Parsed& out, ReadContext& ctx) {
  const Json* list = OptionalArray(
      doc, "", "transitions",
      "an array of transitions { \"from\", \"to\", \"when\", \"exitTime\", \"duration\" }", ctx);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string at = "/transitions/" + std::to_string(i);
    const Json& tj = (*list)[i];
    if (!IsObjectEntry(tj, at, "a transition { \"from\", \"to\", ... }", ctx)) continue;
    CheckKeys(tj, at, {"from", "to", "when", "exitTime", "duration"}, "a transition", ctx);
    AnimatorController::Transition t;
    // Both ends are read before either is judged, so a transition with two wrong names reports
    // both.
    t.from = ReadStateName(tj, "from", at, out, true, ctx);
    t.to = ReadStateName(tj, "to", at, out, false, ctx);
    bool ok = t.from != AnimatorController::kNone && t.to != AnimatorController::kNone;
    if (tj.contains("when")) {
      const Json& when = tj["when"];
      if (!when.is_array()) {
        ctx.Error(at + "/when", "expected an array of conditions, got " + JsonExcerpt(when));
        ok = false;
      } else {
        // Goes on after a bad condition for the same reason, while `ok` remembers that the
        // transition can't be kept.
        for (size_t j = 0; j < when.size(); ++j) {
          AnimatorController::Condition c;
          if (ReadCondition(when[j], at + "/when/" + std::to_string(j), out, c, ctx)) {
            t.when.push_back(c);
          } else {
            ok = false;
          }
        }
      }
    }
    if (tj.contains("exitTime")) {
      double exit = 0;
      // True only if the key is there and its value was read and is at least 0. Without the key
      // the transition has no exit time, which differs from an exit time of 0.
      t.hasExitTime =
          ReadKeyed(tj, "exitTime", at, exit, true, "a normalised clip time of at least 0", ctx,
                    [](double v) { return v >= 0; });
      ok = ok && t.hasExitTime;
      t.exitTime = static_cast<float>(exit);
      // A non-looping clip is held at normalised time 1, so an exitTime of 1 can be reached but
      // 1.5 can't. Testing from >= 0 leaves out "*", which has no single clip to check against,
      // and names that failed.
      if (t.hasExitTime && t.from >= 0 && !out.states[t.from].loop && exit > 1 + 1e-6) {
        ctx.Error(at + "/exitTime", "the state " + Quote(out.states[t.from].name) +
                                        " does not loop and ends at normalised time 1, so an "
                                        "exitTime of " +
                                        FormatReal(exit) + " never comes");
        ok = false;
      }
    }
    // Optional; a missing duration keeps the default of Transition. A duration of 0 is valid and
    // switches within one update.
    ok = ReadKeyed(tj, "duration", at, t.duration, false, "cross-fade seconds (at least 0)", ctx,
                   [](float v) { return v >= 0; }) &&
         ok;
    // An empty "when" counts as none. Without this test such a transition would hold at every
    // update and leave its state at once.
    const bool hasWhen = tj.contains("when") && tj["when"].is_array() && !tj["when"].empty();
    if (!hasWhen && !tj.contains("exitTime")) {
      ctx.Error(at, "a transition needs conditions in \"when\" or an \"exitTime\"");
      ok = false;
    }
    if (!ok) continue;
    // Taken only after the transition passed its checks, so rejected ones use up no index and the
    // lists below match their places in out.transitions.
    const int index = static_cast<int>(out.transitions.size());
    if (t.from == AnimatorController::kAnyState) {
      // Indices are added in document order, and Evaluate takes the first transition that holds,
      // so the order in the file sets the priority. Any-state transitions have their own list
      // because they are tried first.
      out.anyState.push_back(index);
    } else {
      out.states[t.from].transitions.push_back(index);
    }
    out.transitions.push_back(std::move(t));
  }
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(const Json& doc, ReadContext& outer) {
  // Wraps the caller's context to count this document's errors and to collect the assets of the
  // behaviour entries.
  ParseContext ctx(outer);
  if (!doc.is_object()) {
    ctx.Error("",
              "expected an animator controller { \"type\": "
              "\"AnimatorController\", ... }");
    return nullptr;
  }
  CheckKeys(doc, "", {"type", "parameters", "default", "states", "transitions"},
            "an animator controller", ctx);
  Parsed parsed;
  // The order is fixed: the default and the transitions look up states, and conditions look up
  // parameters, so a later section needs the earlier ones complete.
  ReadParameters(doc, parsed, ctx);
  ReadStates(doc, parsed, ctx);
  ReadDefault(doc, parsed, ctx);
  ReadTransitions(doc, parsed, ctx);
  // All or nothing: pieces with errors were dropped or patched above only to keep reading, and
  // must not reach an animator.
  if (ctx.errors() > 0) return nullptr;
  auto controller = std::make_shared<AnimatorController>();
  controller->kind = "AnimatorController";
  controller->parameters_ = std::move(parsed.parameters);
  controller->states_ = std::move(parsed.states);
  controller->transitions_ = std::move(parsed.transitions);
  controller->anyState_ = std::move(parsed.anyState);
  controller->defaultState_ = parsed.defaultState;
  return controller;
}

// Gives the index that Animator plays by, or kNone for an unknown name, which the caller has to
// test before indexing.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return kNone;
}

// The index stays the same for the life of the controller, so a caller may look it up once and
// then use GetBoolAt or GetIntegerAt each frame.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return kNone;
}

std::unique_ptr<StateMachineBehaviour> AnimatorController::CreateBehaviour(
    const BehaviourEntry& entry) const {
  // A new instance for each call, because behaviours may keep state of their own while the
  // controller is shared by its animators.
  std::unique_ptr<StateMachineBehaviour> owned = CreateAs<StateMachineBehaviour>(*entry.type);
  if (!owned) return nullptr;
  InstanceContext ctx(entry);
  // Reads the kept JSON again with the assets stored beside it, so no asset database is needed
  // here. An error is logged, and the instance is still returned.
  entry.type->ReadFields(*owned, entry.fields, ctx, "", {"type"});
  return owned;
}

// Gives the same words that KindOf accepts in a document, so messages name a kind the way its
// author writes it.
const char* AnimatorController::KindName(ParameterKind kind) {
  switch (kind) {
    case ParameterKind::Float:
      return "float";
    case ParameterKind::Bool:
      return "bool";
    case ParameterKind::Int:
      return "int";
    case ParameterKind::Trigger:
      return "trigger";
  }
  return "parameter";
}

// Ties the kind name to Parse, so that an asset of this kind is read by it.
ZV_REGISTER_ASSET_KIND("AnimatorController", &AnimatorController::Parse);

}  // namespace zv
