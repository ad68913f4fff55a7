#include "platform/ik/BoneLookup.h"

#include <vector>

#include "platform/engine/GameObject.h"

namespace zv {

Transform* FindBone(const Transform& root, std::string_view name) {
  // IK solves look their bones up every frame: the queue keeps its storage between searches.
  thread_local std::vector<Transform*> queue;
  queue.assign(root.children().begin(), root.children().end());
  for (size_t next = 0; next < queue.size(); ++next) {
    Transform* t = queue[next];
    if (t->gameObject()->name == name) return t;
    queue.insert(queue.end(), t->children().begin(), t->children().end());
  }
  return nullptr;
}

}  // namespace zv
