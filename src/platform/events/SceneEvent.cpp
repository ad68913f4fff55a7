/*
 * Turns scene events written as JSON into calls and runs them. Codec<SceneEvent>::Read checks each
 * entry against the registry, settles on an operation and has ReadCallArg store the argument by
 * its kind; object references are filled in through callbacks, which may run later. Invoke hands
 * the stored calls to InvokeSceneCall, which finds the receiver on the target object, packs the
 * stored fields into an Arg and runs the operation. Components are kept by name and looked up at
 * each run, not held by pointer.
 */
#include "platform/events/SceneEvent.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/reflect/Registry.h"

namespace zv {

void SceneEvent::Invoke() const {
  // A button whose click presses itself (or two that press each other) would recurse until the
  // stack runs out; the inner invocation is dropped instead and the outer one finishes.
  if (invoking_) {
    log::Warning(
        "Scene event: refused to run again while it is still running (a call loops back "
        "into it)");
    return;
  }
  invoking_ = true;
  // Clears the flag on every way out, including the early return below and an exception from a
  // call. If it stayed set, the event would refuse to run from then on.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{invoking_};
  for (const Call& c : calls) InvokeSceneCall(c);
  if (listeners_.empty()) return;
  // Taken after the authored calls, so a listener that one of them adds still runs this time. A
  // listener added by another listener waits for the next Invoke, and one removed during the loop
  // still gets its turn.
  auto copy = listeners_;
  for (auto& [id, fn] : copy) fn();
}

int SceneEvent::AddListener(std::function<void()> listener) {
  // Removing listeners does not lower the counter: add, add, remove 1, add hands out 1, 2 and 3.
  // An old id therefore cannot remove a later listener.
  const int id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void SceneEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void SceneEvent::RemoveAllListeners() {
  listeners_.clear();
}

void InvokeSceneCall(const SceneEvent::Call& c) {
  GameObject* target = c.target.Get();
  if (!target) return;
  Object* receiver = target;
  if (!c.component.empty()) {
    receiver = target->GetComponent(c.component);
    if (!receiver) {
      log::Warning("Scene event: " + target->Path() + " has no " + c.component + " for " +
                   c.operation);
      return;
    }
  }
  // Read stores the overload that fits the argument. A call built without one falls back to a
  // lookup by name.
  const OperationInfo* op = c.op ? c.op : Registry::Get().FindOperation(*receiver, c.operation);
  if (!op) return;  // checked at load; only a replaced component can get here
  Arg arg;
  arg.kind = c.argKind;
  arg.b = c.b;
  arg.number = c.number;
  arg.text = c.text;
  // When the object is gone or was never given, the operation still runs and receives a null
  // object.
  if (c.hasObjectArg) {
    GameObject* o = c.objectArg.Get();
    arg.object = o && !c.objectArgComponent.empty() ? o->GetComponent(c.objectArgComponent)
                                                    : static_cast<Object*>(o);
  }
  op->Invoke(*receiver, arg);
}

bool ReadCallArg(SceneEvent::Call& call, const OperationInfo& op, const Json* arg, ReadContext& ctx,
                 const std::string& path) {
  call.argKind = op.param;
  // A JSON null counts as no argument, just like a left-out key. The fail lambda dereferences arg
  // only when this is false.
  const bool absent = arg == nullptr || arg->is_null();
  auto fail = [&] {
    ctx.Error(path, std::string("expected ") + ArgKindName(op.param) + " for " + op.name +
                        (absent ? ", got nothing" : ", got " + JsonExcerpt(*arg)));
    return false;
  };
  switch (op.param) {
    case ArgKind::None:
      if (!absent) {
        ctx.Error(path, op.name + " takes no argument, got " + JsonExcerpt(*arg));
        return false;
      }
      return true;
    case ArgKind::Bool:
      if (absent || !arg->is_boolean()) return fail();
      call.b = arg->get<bool>();
      return true;
    case ArgKind::Int:
      // Judged by value, not by spelling: 3 and 3.0 both pass and store 3, while 3.5 fails because
      // its floor is 3.
      if (absent || !arg->is_number() || std::floor(arg->get<double>()) != arg->get<double>())
        return fail();
      call.number = arg->get<double>();
      return true;
    case ArgKind::Float:
      if (absent || !arg->is_number()) return fail();
      call.number = arg->get<double>();
      return true;
    case ArgKind::String:
      if (absent || !arg->is_string()) return fail();
      call.text = arg->get<std::string>();
      return true;
    case ArgKind::Object: {
      call.hasObjectArg = true;
      if (absent) return true;  // none is a valid object argument
      // The second callback keeps this raw pointer, so the call must stay at its address until the
      // reference is resolved.
      SceneEvent::Call* target = &call;
      return ReadRefJson(
          *arg, ctx, path, "a reference",
          [](GameObject* named, const std::string& component, std::string& error) -> Object* {
            if (!component.empty() && !named->GetComponent(component)) {
              error = "a " + component + " on " + named->Path();
              return nullptr;
            }
            // Returns the object even when a component was named, which is what makes the cast to
            // GameObject in the next callback valid.
            return named;
          },
          [target, component = arg->value("component", std::string())](Object* o) {
            target->objectArg = Ref<GameObject>(static_cast<GameObject*>(o));
            target->objectArgComponent = component;
          });
    }
  }
  return fail();
}

bool Codec<SceneEvent>::Read(SceneEvent& out, const Json& j, ReadContext& ctx,
                             const std::string& path) {
  // Replaces the authored calls only; run-time listeners stay. A JSON null leaves no calls and
  // counts as success.
  out.calls.clear();
  if (j.is_null()) return true;
  if (!j.is_array()) {
    ctx.Error(path, "expected a scene event (an array of calls), got " + JsonExcerpt(j));
    return false;
  }
  // Sized first: deferred references point into the calls.
  out.calls.resize(j.size());
  // A bad entry clears this but the loop goes on, so one read reports the errors of all entries.
  // The bad entry keeps its slot in calls.
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& c = j[i];
    const std::string at = path + "/" + std::to_string(i);
    SceneEvent::Call& call = out.calls[i];
    // The contains tests must come first: operator[] on a const Json requires the key to exist.
    if (!c.is_object() || !c.contains("ref") || !c.contains("call") || !c["call"].is_string()) {
      ctx.Error(at,
                "expected a call { \"ref\": path, \"call\": operation }, got " + JsonExcerpt(c));
      ok = false;
      continue;
    }
    for (const auto& [key, value] : c.items()) {
      if (key != "ref" && key != "component" && key != "call" && key != "arg") {
        ctx.Error(at + "/" + key, "\"" + key + "\" is not part of a call");
        ok = false;
      }
    }
    call.operation = c["call"].get<std::string>();
    const TypeInfo* type = nullptr;
    if (c.contains("component")) {
      if (!c["component"].is_string() ||
          !(type = Registry::Get().Find(c["component"].get<std::string>())) ||
          type->kind != TypeKind::Component) {
        ctx.Error(at + "/component",
                  "expected a registered component type, got " + JsonExcerpt(c["component"]));
        ok = false;
        continue;
      }
      call.component = type->name;
    } else {
      type = Registry::Get().Find("GameObject");
    }
    const OperationInfo* op =
        type ? type->FindOperationFor(call.operation, c.contains("arg") ? &c["arg"] : nullptr)
             : nullptr;
    if (!op) {
      ctx.Error(at + "/call", "\"" + call.operation + "\" is not an operation of " +
                                  (type ? type->name : std::string("GameObject")));
      ok = false;
      continue;
    }
    call.op = op;
    if (!ReadCallArg(call, *op, c.contains("arg") ? &c["arg"] : nullptr, ctx, at + "/arg")) {
      ok = false;
    }
    const std::string component = call.component;
    SceneEvent::Call* target = &call;
    // The read stands left of && so that it runs even when ok is already false; the other way
    // round, an earlier error would leave this target unread.
    ok = ReadRefJson(
             Json{{"ref", c["ref"]}}, ctx, at + "/ref", "a call target",
             [component](GameObject* named, const std::string&, std::string& error) -> Object* {
               if (!component.empty() && !named->GetComponent(component)) {
                 error = "a " + component + " on " + named->Path();
                 return nullptr;
               }
               return named;
             },
             [target](Object* o) {
               target->target = Ref<GameObject>(static_cast<GameObject*>(o));
             }) &&
         ok;
  }
  return ok;
}

// Joins object, component (if any) and operation with dots for each call and leaves arguments out;
// an event without calls prints as [].
std::string Codec<SceneEvent>::Print(const SceneEvent& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.calls.size(); ++i) {
    const auto& c = v.calls[i];
    s += (i ? ", " : "") + FormatObject(c.target.Get()) +
         (c.component.empty() ? "" : "." + c.component) + "." + c.operation;
  }
  return s + "]";
}

}  // namespace zv
