#pragma once
// The common instance-access convention of the level's managers: the stored instance while it
// lives, else the first active one in the loaded scenes (which is then stored). Never creates one.

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace game {

template <class T>
[[nodiscard]] zv::Ref<T> StoredOrFound(zv::Ref<T>& stored) {
  if (!stored) {
    if (zv::World* w = zv::World::TryCurrent()) stored = w->FindObjectOfType<T>();
  }
  return stored;
}

// "When created: stores itself as Instance if no live instance is stored."
template <class T>
void StoreIfNone(zv::Ref<T>& stored, T* self) {
  if (!stored) stored = self;
}

}  // namespace game
