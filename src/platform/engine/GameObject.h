#pragma once
// GameObject: a named node with a tag, a layer, an own active flag, a Transform and an ordered list
// of components. It is active in the hierarchy when it and all its parents are active.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace zv {

class Component;
class Scene;
class Transform;
class World;
struct TypeInfo;

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  [[nodiscard]] World& world() const { return *world_; }
  [[nodiscard]] Scene* scene() const { return scene_; }
  [[nodiscard]] Transform* transform() const { return transform_; }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const;
  // Activating runs Awake/OnEnable down the hierarchy; deactivating runs OnDisable and ends the
  // routines of every behaviour below.
  void SetActive(bool value);
  [[nodiscard]] bool CompareTag(std::string_view t) const { return tag == t; }

  // "Root/Child/Grandchild" from the root of its scene.
  [[nodiscard]] std::string Path() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // Adds a component created by the registry; returns nullptr for an unknown or abstract name.
  Component* AddComponent(std::string_view typeName);
  // Adopts a component created elsewhere (the scene loader).
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const;
  // Calls `visit(T*)` for each component GetComponents<T> would list, without building the list
  // (for code that looks every frame); `visit` must not add or remove components. A `visit`
  // that returns bool stops the walk by returning true.
  template <class T, class Visit>
  void ForEachComponent(Visit&& visit) const;
  // This object, then its children depth first; inactive ones only when includeInactive.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;
  // By registered type name (derived types match their bases' names too).
  [[nodiscard]] Component* GetComponent(std::string_view typeName) const;

  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
    return components_;
  }

 private:
  friend class World;
  friend class Transform;
  friend class Scene;
  void AttachComponent(Component* c);

  World* world_;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  bool activeSelf_ = true;
  bool destroyQueued_ = false;
  bool persistent_ = false;
  size_t worldSlot_ = 0;  // index in the world's object list, for constant-time removal
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  AddComponent(std::unique_ptr<Component>(std::move(c)));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
  }
  return out;
}

template <class T, class Visit>
void GameObject::ForEachComponent(Visit&& visit) const {
  for (const auto& c : components_) {
    auto* t = dynamic_cast<T*>(c.get());
    if (!t || c->destroying_) continue;
    if constexpr (std::is_same_v<decltype(visit(t)), bool>) {
      if (visit(t)) return;
    } else {
      visit(t);
    }
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children()) {
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->children()) {
    for (T* t : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (T* found = t->gameObject()->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace zv
