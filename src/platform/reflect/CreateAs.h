#pragma once
// Making a registered object type's instance as the base the caller needs (a component for an
// object, a state behaviour for an animator), handed over in one step with its ownership.

#include <memory>

#include "platform/engine/Object.h"
#include "platform/reflect/Registry.h"

namespace zv {

// A new instance of `type` as a T, or nullptr when the type is abstract or makes no T.
template <class T>
[[nodiscard]] std::unique_ptr<T> CreateAs(const TypeInfo& type) {
  if (!type.createObject) return nullptr;
  std::unique_ptr<Object> made = type.createObject();
  if (!dynamic_cast<T*>(made.get())) return nullptr;
  return std::unique_ptr<T>(static_cast<T*>(made.release()));
}

}  // namespace zv
