#pragma once
// A multicast callback list: (target, method) pairs called in the order they were added.
// Invoking goes over the list as it was when the call began, so a handler that adds or removes
// entries changes only later invocations. Removing takes out the last entry equal to the one given
// (same target, same method). A target that has been destroyed is skipped, never called.

#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace game {

class MulticastCallback {
 public:
  struct Entry {
    // Calls the method on this entry's target and on those of the entries right after it that
    // name the same method, skipping engine objects that have gone; returns the first entry it
    // did not call. One function per (type, method), so it is also the method's identity. Lists
    // often hold many subscribers of one kind in a row: those are called in one tight loop with
    // the method inlined, and a list of mixed kinds costs one indirect call per entry.
    const Entry* (*call)(const Entry* first, const Entry* end) = nullptr;
    void* target = nullptr;
    uint32_t handleIndex = 0;  // liveness of targets that are engine objects
    uint32_t handleGeneration = 0;

    [[nodiscard]] bool operator==(const Entry& o) const {
      return target == o.target && call == o.call;
    }
    [[nodiscard]] bool alive() const {
      return handleIndex == 0 || zv::Object::Alive(handleIndex, handleGeneration);
    }
  };

  // The entry that calls `(target->*Method)()`.
  template <auto Method, class T>
  [[nodiscard]] static Entry Make(T* target) {
    Entry e;
    e.target = target;
    e.call = &CallRun<Method, T>;
    if constexpr (std::is_base_of_v<zv::Object, T>) {
      const zv::Object* o = target;
      e.handleIndex = o->HandleIndex();
      e.handleGeneration = o->HandleGeneration();
    }
    return e;
  }

  void Add(const Entry& e);
  // Removes the last entry equal to `e`; nothing when there is none.
  void Remove(const Entry& e);
  // Calls every entry in order; an empty list does nothing.
  void Invoke() const;

  [[nodiscard]] bool empty() const { return !list_ || list_->empty(); }
  [[nodiscard]] size_t size() const { return list_ ? list_->size() : 0; }
  [[nodiscard]] const std::vector<Entry>* entries() const { return list_.get(); }

 private:
  // Replaces the list; one that an invocation is still walking is kept until the walk ends.
  void Replace(std::shared_ptr<const std::vector<Entry>> next);
  // Out of the walk's way: only an invocation during which the list changed gets here.
  [[gnu::noinline, gnu::cold]] void ReleaseRetired() const;

  template <auto Method, class T>
  static const Entry* CallRun(const Entry* e, const Entry* end) {
    do {
      if (TargetLives<T>(*e)) [[likely]] {
        (static_cast<T*>(e->target)->*Method)();
      }
    } while (++e != end && e->call == &CallRun<Method, T>);
    return e;
  }

  template <class T>
  static bool TargetLives(const Entry& e) {
    // The handle was taken from a live object, so its slot exists: the generation tells.
    if constexpr (std::is_base_of_v<zv::Object, T>) {
      return zv::Object::Alive(e.handleIndex, e.handleGeneration);
    } else {
      return true;
    }
  }

  // Shared and never changed in place, so a walk over it stays valid.
  std::shared_ptr<const std::vector<Entry>> list_;
  mutable int invoking_ = 0;  // invocations under way (a handler may invoke again)
  mutable std::vector<std::shared_ptr<const std::vector<Entry>>> retired_;  // lists they walk
};

}  // namespace game
