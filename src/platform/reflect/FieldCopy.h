#pragma once
// Copying field values from one object to another, as the engine's object copy does. A reference
// to an object that was copied along points at its copy; any other reference keeps its target.
// Values without a rule of their own are assigned; records registered with the registry have their
// fields copied by the same rules, so references inside them are redirected too.

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/reflect/Registry.h"

namespace zv {

// The copy of `original` when it was copied along, else `original` itself.
[[nodiscard]] inline Object* Remapped(const ObjectRemap& map, Object* original) {
  auto it = map.find(original);
  return it == map.end() ? original : it->second;
}

template <class T>
struct FieldCopy {
  static void Copy(T& dst, const T& src, const ObjectRemap& map) {
    if constexpr (std::is_copy_assignable_v<T>) dst = src;
    if constexpr (std::is_class_v<T>) {
      const TypeInfo* record = Registry::Get().Find(typeid(T));
      if (!record || record->kind != TypeKind::Record) return;
      for (const FieldInfo& f : record->fields) {
        if (f.copy) f.copy(&dst, &src, map);
      }
    }
  }
};

template <class T>
struct FieldCopy<Ref<T>> {
  static void Copy(Ref<T>& dst, const Ref<T>& src, const ObjectRemap& map) {
    T* target = src.Get();
    dst = target ? Ref<T>(dynamic_cast<T*>(Remapped(map, target))) : Ref<T>();
  }
};

template <class T>
struct FieldCopy<std::vector<T>> {
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const ObjectRemap& map) {
    if constexpr (std::is_same_v<T, bool>) {
      dst = src;
    } else {
      dst.clear();
      dst.resize(src.size());
      for (size_t i = 0; i < src.size(); ++i) FieldCopy<T>::Copy(dst[i], src[i], map);
    }
  }
};

}  // namespace zv
