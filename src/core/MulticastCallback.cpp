#include "core/MulticastCallback.h"

#include <algorithm>

namespace game {

void MulticastCallback::Add(const Entry& e) {
  auto next =
      list_ ? std::make_shared<std::vector<Entry>>(*list_) : std::make_shared<std::vector<Entry>>();
  next->push_back(e);
  Replace(std::move(next));
}

void MulticastCallback::Replace(std::shared_ptr<const std::vector<Entry>> next) {
  if (invoking_ > 0 && list_) retired_.push_back(std::move(list_));
  list_ = std::move(next);
}

void MulticastCallback::Remove(const Entry& e) {
  if (!list_) return;
  auto it = std::find(list_->rbegin(), list_->rend(), e);
  if (it == list_->rend()) return;
  auto next = std::make_shared<std::vector<Entry>>(*list_);
  next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
  // An empty list is held as no list at all.
  Replace(next->empty() ? nullptr : std::shared_ptr<const std::vector<Entry>>(std::move(next)));
}

void MulticastCallback::ReleaseRetired() const {
  retired_.clear();
}

void MulticastCallback::Invoke() const {
  if (!list_) return;
  // The walk holds no reference of its own: a handler that adds or removes entries retires the
  // list into retired_ instead of freeing it, and the outermost invocation lets those go.
  const std::vector<Entry>& list = *list_;
  struct Walk {
    const MulticastCallback& self;
    explicit Walk(const MulticastCallback& s) : self(s) { ++self.invoking_; }
    ~Walk() {
      if (--self.invoking_ == 0 && !self.retired_.empty()) self.ReleaseRetired();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
  } walk(*this);
  const Entry* const end = list.data() + list.size();
  for (const Entry* e = list.data(); e != end;) e = e->call(e, end);
}

}  // namespace game
