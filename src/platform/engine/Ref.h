#pragma once
// Ref<T>: a reference from one scene object or component to another. It reads as none once its
// target is destroyed, so game code may hold it across frames. Plain pointers never outlive a call.

#include <cstddef>
#include <type_traits>

#include "platform/engine/Assert.h"
#include "platform/engine/Object.h"

namespace zv {

template <class T>
class Ref {
 public:
  Ref() = default;
  // Implicit on purpose, from nullptr, a pointer or a reference to a derived type: a reference
  // reads like the pointer it stands for (`Ref<Door> d = door;`, `return nullptr;`).
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      const Object* o = target;
      index_ = o->HandleIndex();
      generation_ = o->HandleGeneration();
    }
  }
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  // The target, or nullptr when none or destroyed.
  [[nodiscard]] T* Get() const { return static_cast<T*>(Object::Lookup(index_, generation_)); }
  [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    ZV_ASSERT(p != nullptr);
    return p;
  }
  T& operator*() const { return *operator->(); }

  // Same target slot, whether or not it is still alive.
  [[nodiscard]] bool operator==(const Ref& other) const {
    return index_ == other.index_ && generation_ == other.generation_;
  }
  [[nodiscard]] bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  void Reset() { index_ = generation_ = 0; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace zv
