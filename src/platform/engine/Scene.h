#pragma once
// Scene: a named set of root objects, loaded from content or created by code. The world keeps the
// loaded scenes in load order, and one extra scene for the objects kept across scene loads.

#include <string>
#include <string_view>
#include <vector>

namespace zv {

class GameObject;

class Scene {
 public:
  // Made by World::CreateScene, which hands out the handles.
  explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

  // The scene's name (its file's, for a scene from content).
  [[nodiscard]] const std::string& name() const { return name_; }
  // A number no other scene of the world has had.
  [[nodiscard]] int handle() const { return handle_; }
  // The objects without a parent, in creation order.
  [[nodiscard]] const std::vector<GameObject*>& roots() const { return roots_; }
  // False while the loader is still building it: nothing in it has had Awake yet.
  [[nodiscard]] bool isLoaded() const { return loaded_; }
  // Whether it is the scene of the objects kept across scene loads.
  [[nodiscard]] bool isPersistent() const { return persistent_; }
  // The object at "Root/Child/..." (first match at each step), or nullptr.
  [[nodiscard]] GameObject* FindPath(std::string_view path) const;

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  int handle_;
  bool loaded_ = false;
  bool persistent_ = false;
  bool unloading_ = false;
  std::vector<GameObject*> roots_;
};

}  // namespace zv
