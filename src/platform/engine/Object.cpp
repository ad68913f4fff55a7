#include "platform/engine/Object.h"

#include <vector>

namespace zv {

// Slot 0 is never used, so a zero handle is always none.
struct HandleTable {
  using Slot = Object::HandleSlot;
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeList;
  size_t live = 0;

  // Keeps Object::Lookup's view of the slots current after they moved or grew.
  void Publish() const {
    Object::slots_ = slots.data();
    Object::slotCount_ = static_cast<uint32_t>(slots.size());
  }
};

namespace {

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

Object::Object() {
  HandleTable& t = Table();
  if (t.freeList.empty()) {
    index_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(HandleTable::Slot{});
    t.Publish();
  } else {
    index_ = t.freeList.back();
    t.freeList.pop_back();
  }
  HandleTable::Slot& slot = t.slots[index_];
  slot.object = this;
  generation_ = slot.generation;
  ++t.live;
}

Object::~Object() {
  HandleTable& t = Table();
  HandleTable::Slot& slot = t.slots[index_];
  slot.object = nullptr;
  ++slot.generation;
  t.freeList.push_back(index_);
  --t.live;
}

size_t Object::LiveCount() {
  return Table().live;
}

}  // namespace zv
