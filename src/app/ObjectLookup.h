#pragma once
// Finds the object a runner step names. "Path/To/Obj" is looked up in every loaded scene, in load
// order, the objects kept across scene loads last; "Scene:Path/To/Obj" looks in that scene only.

#include <string_view>

namespace zv {
class GameObject;
class World;
}  // namespace zv

namespace app {

class ObjectLookup {
 public:
  // The first object the ref names, or nullptr.
  [[nodiscard]] static zv::GameObject* Find(const zv::World& world, std::string_view ref);
  // A ref has the shape "[Scene:]Name/Name/...": no empty names, nothing but the path.
  [[nodiscard]] static bool IsWellFormed(std::string_view ref);
};

}  // namespace app
