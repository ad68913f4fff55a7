/*
 * Reaches a component's surroundings through its owning object, so the accessors need owner_ to be
 * set.
 */
#include "platform/engine/Component.h"

#include "platform/engine/World.h"
#include "platform/reflect/Registry.h"

namespace zv {

Transform* Component::transform() const {
  return owner_->transform();
}

World& Component::world() const {
  return owner_->world();
}

const std::string& Component::name() const {
  return owner_->name;
}

std::string Component::TypeName() const {
  return type_ ? type_->name : ReadableTypeName(typeid(*this));
}

// Before attachment only the flag changes; GameObject::AddComponent syncs the component later.
void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (owner_) owner_->world().SyncComponent(this);
}

}  // namespace zv
