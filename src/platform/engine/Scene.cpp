/*
 * Resolves a slash-separated path to an object, matching the first part among the scene's roots
 * and each later one through Transform::Find.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace zv {

GameObject* Scene::FindPath(std::string_view path) const {
  size_t start = 0;
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  GameObject* current = nullptr;
  for (GameObject* r : roots_) {
    if (r->name == first) {
      current = r;
      break;
    }
  }
  while (current && slash != std::string_view::npos) {
    start = slash + 1;
    slash = path.find('/', start);
    // For "A/B" the last step has start 2 and slash npos; substr clamps the huge count to the end.
    Transform* child = current->transform()->Find(path.substr(start, slash - start));
    current = child ? child->gameObject() : nullptr;
  }
  return current;
}

}  // namespace zv
