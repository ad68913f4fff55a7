#pragma once
// The engine's object copy: a deep copy of an object with its children and components.
//
// Each object of the copy takes its original's name, tag, layer, UI rect, own active flag and local
// pose; each component its enabled flag and the values of its registered fields. A reference inside
// the copied subtree (to one of its objects, transforms or components, also inside records and
// scene-event calls) points at the matching copy; a reference to anything outside keeps its
// target. State that is not a registered field (routines, run-time listeners, particle counts)
// starts fresh, as in a newly loaded object.
//
// Nothing in the copy wakes before every value is in place; then, if the copy is active in the
// hierarchy of a loaded scene, it gets Awake/OnEnable at once, as a prefab instance does.

#include <type_traits>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace zv {

// Copies `original` under `parent`, keeping the original's local pose (as a root of the active
// scene when parent is nullptr). The top object of the copy is named "<name>(Clone)". A component
// whose type is not registered cannot be copied: it is left out with a warning. Copying into the
// original's own subtree is fine: the subtree is taken as it was before the copy was placed.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

// Copies the component's object as above and returns the copy's matching component.
Component* Instantiate(const Component& original, Transform* parent = nullptr);

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original,
                                                        Transform* parent = nullptr) {
  return dynamic_cast<T*>(Instantiate(static_cast<const Component&>(original), parent));
}

}  // namespace zv
