#pragma once
// SceneEvent: calls authored in scene data plus listeners added at run time. Invoking it runs the
// authored calls in list order, then the listeners; a call whose target is gone is skipped.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/FieldCopy.h"
#include "platform/reflect/Value.h"

namespace zv {

struct OperationInfo;

class SceneEvent {
 public:
  struct Call {
    Ref<GameObject> target;
    std::string component;  // empty: the call goes to the object itself
    std::string operation;
    const OperationInfo* op = nullptr;  // the overload chosen when the call was read
    ArgKind argKind = ArgKind::None;
    bool b = false;
    double number = 0;
    std::string text;
    Ref<GameObject> objectArg;
    std::string objectArgComponent;
    bool hasObjectArg = false;
  };

  // Runs the authored calls, then the run-time listeners (over a copy: listeners may change them).
  // Invoking it again from inside its own run is refused with a warning.
  void Invoke() const;
  // Adds a run-time listener; returns its id.
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  // Removes the run-time listeners only; the authored calls stay.
  void RemoveAllListeners();

  [[nodiscard]] bool empty() const { return calls.empty() && listeners_.empty(); }
  [[nodiscard]] size_t listenerCount() const { return listeners_.size(); }

  std::vector<Call> calls;

 private:
  int nextId_ = 1;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  mutable bool invoking_ = false;
};

// Runs one call: resolves the target component and operation and converts the argument.
void InvokeSceneCall(const SceneEvent::Call& call);

template <>
struct Codec<SceneEvent> {
  static bool Read(SceneEvent& out, const Json& j, ReadContext& ctx, const std::string& path);
  static std::string Print(const SceneEvent& v);
  static std::string Expected() { return "a scene event (an array of calls)"; }
};

// A copied event keeps the authored calls (aimed at the copies of copied objects); run-time
// listeners belong to whoever added them and stay with the original.
template <>
struct FieldCopy<SceneEvent> {
  static void Copy(SceneEvent& dst, const SceneEvent& src, const ObjectRemap& map) {
    dst.calls = src.calls;
    for (SceneEvent::Call& c : dst.calls) {
      FieldCopy<Ref<GameObject>>::Copy(c.target, c.target, map);
      FieldCopy<Ref<GameObject>>::Copy(c.objectArg, c.objectArg, map);
    }
  }
};

// Reads a call's argument for an operation, checking its kind (shared with the runner's "call").
bool ReadCallArg(SceneEvent::Call& call, const OperationInfo& op, const Json* arg, ReadContext& ctx,
                 const std::string& path);

}  // namespace zv
