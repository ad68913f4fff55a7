#include "platform/engine/Object.h"

#include <vector>

namespace zv {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot 0 is never used, so a zero handle is always none.
struct HandleTable {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeList;
  size_t live = 0;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

Object::Object() {
  HandleTable& t = Table();
  if (t.freeList.empty()) {
    index_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  } else {
    index_ = t.freeList.back();
    t.freeList.pop_back();
  }
  Slot& slot = t.slots[index_];
  slot.object = this;
  generation_ = slot.generation;
  ++t.live;
}

Object::~Object() {
  HandleTable& t = Table();
  Slot& slot = t.slots[index_];
  slot.object = nullptr;
  ++slot.generation;
  t.freeList.push_back(index_);
  --t.live;
}

Object* Object::Lookup(uint32_t index, uint32_t generation) {
  const HandleTable& t = Table();
  if (index == 0 || index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[index];
  return slot.generation == generation ? slot.object : nullptr;
}

size_t Object::LiveCount() {
  return Table().live;
}

}  // namespace zv
