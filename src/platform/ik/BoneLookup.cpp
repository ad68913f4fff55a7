#include "platform/ik/BoneLookup.h"

#include <deque>

#include "platform/engine/GameObject.h"

namespace zv {

Transform* FindBone(const Transform& root, std::string_view name) {
  std::deque<Transform*> queue(root.children().begin(), root.children().end());
  while (!queue.empty()) {
    Transform* t = queue.front();
    queue.pop_front();
    if (t->gameObject()->name == name) return t;
    queue.insert(queue.end(), t->children().begin(), t->children().end());
  }
  return nullptr;
}

}  // namespace zv
