#pragma once
// The active list of one per-frame callback: only components that implement it and are active and
// enabled are in it. Removals during a pass leave a hole and additions wait at the end; the list is
// compacted after the pass, so a pass never skips or repeats a component.

#include <cstddef>
#include <vector>

namespace zv {

class Component;

class TickList {
 public:
  explicit TickList(int slot) : slot_(slot) {}

  void Add(Component* c);
  void Remove(Component* c);
  // Calls fn for every member present when the pass began and still present.
  template <class Fn>
  void ForEach(Fn&& fn);
  [[nodiscard]] size_t size() const { return items_.size() - holes_; }

 private:
  void Compact();
  int slot_;
  size_t holes_ = 0;
  int passes_ = 0;
  std::vector<Component*> items_;
};

}  // namespace zv

#include "platform/engine/Component.h"

template <class Fn>
void zv::TickList::ForEach(Fn&& fn) {
  ++passes_;
  const size_t n = items_.size();
  for (size_t i = 0; i < n; ++i) {
    if (Component* c = items_[i]) fn(c);
  }
  if (--passes_ == 0 && holes_ > 0) Compact();
}
