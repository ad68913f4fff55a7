#pragma once
// Base of everything a Ref<T> can point at: game objects and components.
// Every live object owns a slot in the handle table; the slot's generation changes when the object
// goes away, so handles to it read as none from then on.

#include <cstdint>
#include <string>

namespace zv {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The object's slot in the handle table, and the slot's generation while it lives there.
  [[nodiscard]] uint32_t HandleIndex() const { return index_; }
  [[nodiscard]] uint32_t HandleGeneration() const { return generation_; }

  // Looks up a live object by handle; nullptr when it is gone.
  [[nodiscard]] static Object* Lookup(uint32_t index, uint32_t generation);
  // Number of live objects (debug tools and leak tests).
  [[nodiscard]] static size_t LiveCount();

 private:
  uint32_t index_;
  uint32_t generation_;
};

}  // namespace zv
