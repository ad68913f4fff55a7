/*
 * Keeps components in an array in the order added, each storing its own index, so neither adding
 * nor removing searches.
 */
#include "platform/engine/TickList.h"

namespace zv {

void TickList::Add(Component* c) {
  if (c->tickSlot_[slot_] >= 0) return;
  c->tickSlot_[slot_] = static_cast<int>(items_.size());
  items_.push_back(c);
}

void TickList::Remove(Component* c) {
  const int at = c->tickSlot_[slot_];
  if (at < 0) return;
  // While passes_ is nonzero the hole stays, so no other item's index shifts.
  items_[at] = nullptr;
  c->tickSlot_[slot_] = -1;
  ++holes_;
  if (passes_ == 0) Compact();
}

void TickList::Compact() {
  size_t out = 0;
  for (Component* c : items_) {
    if (!c) continue;
    c->tickSlot_[slot_] = static_cast<int>(out);
    items_[out++] = c;
  }
  items_.resize(out);
  holes_ = 0;
}

}  // namespace zv
