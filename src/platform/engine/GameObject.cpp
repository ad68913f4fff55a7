/*
 * Builds game objects and reports changes of their components and active flag to the world. The
 * by-name and templated AddComponent both end in the overload that takes ownership, which
 * attaches, stores and then syncs the component. Type names are resolved through the registry.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/World.h"
#include "platform/reflect/CreateAs.h"
#include "platform/reflect/Registration.h"

namespace zv {

// The Transform bypasses AddComponent, so no sync call is made for it here.
GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  AttachComponent(transform_);
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (!t->gameObject()->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  world_->HierarchyChanged();
  world_->SyncActivation(this);
}

// Prepends one ancestor per step: "C" becomes "B/C", then "A/B/C".
std::string GameObject::Path() const {
  std::string path = name;
  for (const Transform* t = transform_->parent(); t; t = t->parent()) {
    path = t->gameObject()->name + "/" + path;
  }
  return path;
}

void GameObject::AttachComponent(Component* c) {
  c->owner_ = this;
  // A type already set by the by-name AddComponent is kept.
  if (!c->type_) c->type_ = Registry::Get().TypeOf(*c);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* t = Registry::Get().Find(typeName);
  if (!t || t->kind != TypeKind::Component) return nullptr;
  std::unique_ptr<Component> c = CreateAs<Component>(*t);
  if (!c) return nullptr;
  c->type_ = t;
  return AddComponent(std::move(c));
}

// Owner and type must be in place before the sync, because callbacks may use them.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  AttachComponent(c);
  components_.push_back(std::move(component));
  world_->HierarchyChanged();
  world_->SyncComponent(c);
  return c;
}

// Components being destroyed can still be in the list, so they are skipped, as are those without a
// registered type.
Component* GameObject::GetComponent(std::string_view typeName) const {
  const TypeInfo* t = Registry::Get().Find(typeName);
  if (!t) return nullptr;
  for (const auto& c : components_) {
    if (!c->destroying_ && c->Type() && c->Type()->IsA(*t)) return c.get();
  }
  return nullptr;
}

ZV_REGISTER_WITH(RegisterObject, GameObject, "GameObject",
                 operation("SetActive", &GameObject::SetActive));
ZV_REGISTER_COMPONENT(Transform, "Transform");

}  // namespace zv
