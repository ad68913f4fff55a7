#pragma once
// ScratchVector<T>: a list borrowed for one scope from a pool of spare lists (one pool per thread
// and element type), for code that builds a list on every call and may be entered again through
// the game's callbacks before it is done (each nesting level borrows a list of its own). The list
// goes back to the pool emptied but with its storage, so once the deepest nesting has been seen
// the game's steady frames allocate nothing for it.

#include <utility>
#include <vector>

namespace zv {

template <class T>
class ScratchVector {
 public:
  ScratchVector() {
    std::vector<std::vector<T>>& spares = Spares();
    if (!spares.empty()) {
      list_ = std::move(spares.back());
      spares.pop_back();
    }
  }
  ~ScratchVector() {
    list_.clear();
    Spares().push_back(std::move(list_));
  }
  ScratchVector(const ScratchVector&) = delete;
  ScratchVector& operator=(const ScratchVector&) = delete;

  [[nodiscard]] std::vector<T>& list() { return list_; }

 private:
  static std::vector<std::vector<T>>& Spares() {
    thread_local std::vector<std::vector<T>> spares;
    return spares;
  }

  std::vector<T> list_;
};

}  // namespace zv
