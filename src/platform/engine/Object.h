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

  // Looks up a live object by handle; nullptr when it is gone. Inline: every Ref, callback and
  // routine checks its target's liveness this way, many times a frame.
  [[nodiscard]] static Object* Lookup(uint32_t index, uint32_t generation) {
    if (index == 0 || index >= slotCount_) return nullptr;
    const HandleSlot& slot = slots_[index];
    return slot.generation == generation ? slot.object : nullptr;
  }
  // Whether the object a handle was taken from still lives: the bare check of Lookup, for a
  // handle taken from a live object (the table never shrinks, and a slot's generation moves on
  // when its object goes).
  [[nodiscard]] static bool Alive(uint32_t index, uint32_t generation) {
    return slots_[index].generation == generation;
  }
  // Number of live objects (debug tools and leak tests).
  [[nodiscard]] static size_t LiveCount();

 private:
  // One slot of the handle table (kept in Object.cpp), seen here for the inline lookup.
  struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  friend struct HandleTable;
  static inline const HandleSlot* slots_ = nullptr;  // the table's slots, slot 0 never used
  static inline uint32_t slotCount_ = 0;

  uint32_t index_;
  uint32_t generation_;
};

}  // namespace zv
