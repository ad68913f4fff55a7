#pragma once
// TypeSearchCache: the world's remembered answers to "every component of type T in the loaded
// scenes". A level asks this every frame or every fixed step (the guidance line for its targets,
// the safety volume for its characters) while the hierarchy mostly stands still, so an answer is
// kept until anything that could change it happens: an object made, destroyed, activated,
// deactivated, reparented or reordered, a component added or removed, a scene loaded or
// unloaded. The world reports each such change with Invalidate; answers stay in scene order.

#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace zv {

class TypeSearchCache {
 public:
  // One type's answer: the components found (as T*, stored untyped), current while `version`
  // matches the cache's.
  struct Answer {
    uint64_t version = 0;
    std::vector<void*> found;
  };

  // Something changed that a search could see: every answer is out of date.
  void Invalidate() { ++version_; }
  // Changes with every Invalidate: a caller's own remembered answers compare it.
  [[nodiscard]] uint64_t version() const { return version_; }

  // The type's answer, made on first use; its storage is kept when it is refilled.
  [[nodiscard]] Answer& AnswerFor(std::type_index type) { return answers_[type]; }
  // The type's answer when it is current, else nullptr.
  [[nodiscard]] const Answer* CurrentAnswer(std::type_index type) const;
  [[nodiscard]] bool IsCurrent(const Answer& a) const { return a.version == version_; }
  void MarkCurrent(Answer& a) const { a.version = version_; }

 private:
  uint64_t version_ = 1;  // a new answer (version 0) starts out of date
  std::unordered_map<std::type_index, Answer> answers_;
};

}  // namespace zv
