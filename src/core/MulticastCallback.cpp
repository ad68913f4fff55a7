#include "core/MulticastCallback.h"

#include <algorithm>

namespace game {

void MulticastCallback::Add(const Entry& e) {
  auto next =
      list_ ? std::make_shared<std::vector<Entry>>(*list_) : std::make_shared<std::vector<Entry>>();
  next->push_back(e);
  list_ = std::move(next);
}

void MulticastCallback::Remove(const Entry& e) {
  if (!list_) return;
  auto it = std::find(list_->rbegin(), list_->rend(), e);
  if (it == list_->rend()) return;
  auto next = std::make_shared<std::vector<Entry>>(*list_);
  next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
  // An empty list is held as no list at all.
  list_ = next->empty() ? nullptr : std::shared_ptr<const std::vector<Entry>>(std::move(next));
}

void MulticastCallback::Invoke() const {
  if (!list_) return;
  const std::shared_ptr<const std::vector<Entry>> snapshot = list_;
  for (const Entry& e : *snapshot) {
    if (e.alive()) e.thunk(e.target);
  }
}

}  // namespace game
