#include "app/ObjectLookup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace app {
namespace {

// The scene a "Scene:Path" ref names, when the part before the first ':' is a loaded scene.
const zv::Scene* NamedScene(const zv::World& world, std::string_view ref, std::string_view& path) {
  const size_t colon = ref.find(':');
  if (colon == std::string_view::npos) return nullptr;
  const std::string_view sceneName = ref.substr(0, colon);
  const zv::Scene* found = nullptr;
  world.ForEachScene([&](const zv::Scene& s) {
    if (!found && s.name() == sceneName) found = &s;
  });
  if (found) path = ref.substr(colon + 1);
  return found;
}

}  // namespace

zv::GameObject* ObjectLookup::Find(const zv::World& world, std::string_view ref) {
  if (!IsWellFormed(ref)) return nullptr;
  std::string_view path = ref;
  if (const zv::Scene* scene = NamedScene(world, ref, path)) return scene->FindPath(path);
  zv::GameObject* found = nullptr;
  world.ForEachScene([&](const zv::Scene& s) {
    if (!found) found = s.FindPath(path);
  });
  return found;
}

bool ObjectLookup::IsWellFormed(std::string_view ref) {
  if (ref.empty()) return false;
  // Only the path part is split into names; a scene prefix may not be empty either.
  const size_t colon = ref.find(':');
  if (colon == 0) return false;
  std::string_view path = colon == std::string_view::npos ? ref : ref.substr(colon + 1);
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string_view name = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (name.empty()) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace app
