/*
 * Builds and queries the table of types, enums and statics that content refers to by name.
 * Registration fills the registry, and each TypeInfo then finds its nearest registered C++ base on
 * demand and caches it until the number of registered types changes. Lookups of fields, operations
 * and routines follow that chain from the derived type upwards, so a derived entry hides a base
 * entry of the same name. Reading JSON uses the same lookup for each key, asks the field's owner
 * for the pointer to write through, and gathers every error before returning.
 */
#include "platform/reflect/Registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/engine/Assert.h"
#include "platform/engine/Object.h"

namespace zv {
namespace {

// The first of `type` and its base classes, nearest first, that `known` accepts. The base classes
// come from the class type info of the Itanium C++ ABI, which GCC and Clang use.
template <class Known>
const TypeInfo* NearestKnown(const std::type_info& type, const Known& known) {
  if (const TypeInfo* t = known(type)) return t;
  if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type)) {
    // This type info describes a class with one public, non-virtual base; other shapes that have
    // bases use the branch below.
    return NearestKnown(*single->__base_type, known);
  }
  if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
    for (unsigned i = 0; i < multiple->__base_count; ++i) {
      // Depth first in declaration order: for a class deriving from A and B, a known ancestor of A
      // is returned before B itself is tried.
      if (const TypeInfo* t = NearestKnown(*multiple->__base_info[i].__base_type, known)) return t;
    }
  }
  return nullptr;
}

// Records and data assets take no part in base chains or in TypeOf.
bool IsObjectKind(TypeKind k) {
  return k != TypeKind::Record && k != TypeKind::DataAsset;
}

}  // namespace

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // Given no buffer, the call allocates one, or returns null on failure; the mangled name is then
  // used, and freeing null does nothing.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);  // NOLINT(cppcoreguidelines-no-malloc): the ABI allocates with malloc
  return out;
}

void OperationInfo::Invoke(Object& target, const Arg& arg) const {
  // The call expects the registering type's own pointer, which may differ from the Object address
  // under multiple inheritance. With no owner, no cast or an object of another type, nothing is
  // called.
  void* self = owner && owner->cast ? owner->cast(&target) : nullptr;
  if (self) call(self, arg);
}

const TypeInfo* TypeInfo::Base() const {
  // Types are registered before they are looked up (at start-up), so this finds the base once.
  const std::uint64_t types = Registry::Get().typeCount();
  // The acquire pairs with the release store of the count below: a thread that sees the matching
  // count also sees the base stored before it, so the base itself can be read relaxed.
  if (baseFoundAmong_.load(std::memory_order_acquire) == types) {
    return base_.load(std::memory_order_relaxed);
  }
  const TypeInfo* base = FindBase();
  base_.store(base, std::memory_order_relaxed);
  // The count must be stored after the base, or another thread could accept the count and read an
  // older base.
  baseFoundAmong_.store(types, std::memory_order_release);
  return base;
}

const TypeInfo* TypeInfo::FindBase() const {
  if (!IsObjectKind(kind)) return nullptr;
  // A registered record or data asset among the bases is passed over, and the walk goes on above
  // it.
  auto known = [](const std::type_info& t) -> const TypeInfo* {
    const TypeInfo* info = Registry::Get().Find(std::type_index(t));
    return info && IsObjectKind(info->kind) ? info : nullptr;
  };
  // The walk starts at the direct bases: the type itself is registered.
  if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(cppType)) {
    return NearestKnown(*single->__base_type, known);
  }
  if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(cppType)) {
    for (unsigned i = 0; i < multiple->__base_count; ++i) {
      if (const TypeInfo* t = NearestKnown(*multiple->__base_info[i].__base_type, known)) return t;
    }
  }
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    // Comparing addresses is enough, since both sides are entries of the registry rather than
    // copies.
    if (t == &other) return true;
  }
  return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->Base()) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain was gathered derived type first, so it is walked backwards. The returned pointers
  // lead into the types' field vectors, and adding a field to one of those types later can
  // invalidate them. Names served by dynamicField are not listed.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
  }
  return out;
}

const FieldInfo* TypeInfo::FindOwnField(std::string_view n) const {
  for (const auto& f : fields) {
    if (f.name == n) return &f;
  }
  // Asked only when none of this type's registered fields has the name.
  return dynamicField ? dynamicField(n) : nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    if (const FieldInfo* f = t->FindOwnField(n)) return f;
  }
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const auto& o : t->operations) {
      if (o.name == n) return &o;
    }
  }
  return nullptr;
}

// Overloads are tried in registration order and the first fit wins: 3 fits both an Int and a Float
// parameter, 2.5 only a Float.
const OperationInfo* TypeInfo::FindOperationFor(std::string_view n, const Json* arg) const {
  auto fits = [arg](ArgKind k) {
    if (!arg || arg->is_null()) return k == ArgKind::None || k == ArgKind::Object;
    switch (k) {
      case ArgKind::None:
        return false;
      case ArgKind::Bool:
        return arg->is_boolean();
      case ArgKind::Int:
        return arg->is_number_integer();
      case ArgKind::Float:
        return arg->is_number();
      case ArgKind::String:
        return arg->is_string();
      case ArgKind::Object:
        return arg->is_object();
    }
    return false;
  };
  for (const TypeInfo* t = this; t; t = t->Base()) {
    const OperationInfo* first = nullptr;
    for (const auto& o : t->operations) {
      if (o.name != n) continue;
      if (!first) first = &o;
      if (fits(o.param)) return &o;
    }
    // A type that has the name ends the search even when no overload fits, so a base's better
    // match is not considered.
    if (first) return first;
  }
  return nullptr;
}

const RoutineInfo* TypeInfo::FindRoutine(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const auto& r : t->routines) {
      if (r.name == n) return &r;
    }
  }
  return nullptr;
}

void* TypeInfo::SelfFor(const FieldInfo& f, Object& o) const {
  // A field found on a base type needs the base's pointer, so its owner's cast is preferred to
  // this type's.
  const TypeInfo* holder = f.owner ? f.owner : this;
  return holder->cast ? holder->cast(&o) : nullptr;
}

bool TypeInfo::ReadFields(void* self, const Json& object, ReadContext& ctx, const std::string& path,
                          std::initializer_list<std::string_view> skip, bool checkRequired) const {
  // Every field gets the same pointer, because records and data assets have no base chain.
  return ReadFieldsWith([self](const FieldInfo&) { return self; }, object, ctx, path, skip,
                        checkRequired);
}

bool TypeInfo::ReadFields(Object& self, const Json& object, ReadContext& ctx,
                          const std::string& path, std::initializer_list<std::string_view> skip,
                          bool checkRequired) const {
  return ReadFieldsWith([this, &self](const FieldInfo& f) { return SelfFor(f, self); }, object, ctx,
                        path, skip, checkRequired);
}

bool TypeInfo::ReadFieldsWith(const std::function<void*(const FieldInfo&)>& selfFor,
                              const Json& object, ReadContext& ctx, const std::string& path,
                              std::initializer_list<std::string_view> skip,
                              bool checkRequired) const {
  bool ok = true;
  std::string at = path;  // one buffer for every field's path
  const std::size_t stem = at.size();
  for (const auto& [key, value] : object.items()) {
    bool skipped = false;
    for (std::string_view s : skip) skipped = skipped || key == s;
    if (skipped) continue;
    // Cuts the previous key off: with path "/a", the buffer goes from "/a/x" back to "/a" and then
    // to "/a/y".
    at.resize(stem);
    at += '/';
    at += key;
    const FieldInfo* f = FindField(key);
    if (!f) {
      ctx.Error(at, "\"" + key + "\" is not a field of " + name);
      ok = false;
      continue;
    }
    // The read stands left of the &&, so later fields are still read and their errors reported
    // after one has failed.
    ok = f->read(selfFor(*f), value, ctx, at) && ok;
  }
  // CheckRequired runs first for the same reason: missing fields are reported even when a read
  // failed.
  return (checkRequired ? CheckRequired(object, ctx, path, name) : true) && ok;
}

bool TypeInfo::CheckRequired(const Json& object, ReadContext& ctx, const std::string& path,
                             const std::string& readAs) const {
  // Base types' fields first, in the order AllFields lists them.
  const TypeInfo* base = Base();
  // `readAs` is passed up unchanged, so a message about a base's field names the type being read.
  bool ok = base ? base->CheckRequired(object, ctx, path, readAs) : true;
  for (const FieldInfo& f : fields) {
    if (!f.required && !f.warnIfUnset) continue;
    const auto it = object.find(f.name);
    // An explicit null counts as unset, just like an absent key.
    if (it != object.end() && !it->is_null()) continue;
    const std::string message = "expected " + f.Expected() + " in \"" + f.name + "\": " + readAs +
                                " cannot work without it";
    if (f.required) {
      ctx.Error(path + "/" + f.name, message);
      ok = false;
    } else {
      ctx.Warning(path + "/" + f.name, message);
    }
  }
  return ok;
}

const std::string* EnumInfo::NameOf(int v) const {
  for (const auto& [n, value] : values) {
    // When two names share a value, the one listed first is returned.
    if (value == v) return &n;
  }
  return nullptr;
}

const int* EnumInfo::ValueOf(std::string_view n) const {
  for (const auto& [name, value] : values) {
    if (name == n) return &value;
  }
  return nullptr;
}

Registry& Registry::Get() {
  // Built on the first call, so code running before main can already register types.
  static Registry registry;
  return registry;
}

// The caller completes the returned entry. Its address stays fixed while `types_` grows, because
// the vector holds pointers; both maps and the cached bases rely on that.
TypeInfo& Registry::AddType(const std::type_info& type, std::string name, TypeKind kind) {
  // Two types under one name would make content ambiguous: a programmer error.
  ZV_ASSERT(byName_.find(name) == byName_.end());
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  info->cppType = &type;
  info->kind = kind;
  TypeInfo* raw = info.get();
  byName_[raw->name] = raw;
  byType_[type] = raw;
  types_.push_back(std::move(info));
  // Published last, once the type can be found. The new count makes every cached base stale: one
  // found among 5 types is searched for again when there are 6.
  typeCount_.store(types_.size(), std::memory_order_release);
  return *raw;
}

void Registry::AddEnum(std::type_index type, EnumInfo info) {
  enums_[type] = std::move(info);
}

void Registry::AddStatic(StaticInfo info) {
  auto s = std::make_unique<StaticInfo>(std::move(info));
  // The raw pointer is taken before ownership moves into the vector. A second static with the same
  // name takes over the lookup, while Statics() lists both.
  staticsByName_[s->name] = s.get();
  statics_.push_back(std::move(s));
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// Returns nullptr when neither the object's class nor any of its bases is registered as an object
// type, which the lookups below check for.
const TypeInfo* Registry::TypeOf(const Object& o) const {
  // Walked up the class's own bases, so a registered base never hides a registered type nearer
  // to the object, whatever order the two were registered in.
  return NearestKnown(typeid(o), [this](const std::type_info& type) -> const TypeInfo* {
    const TypeInfo* t = Find(std::type_index(type));
    return t && IsObjectKind(t->kind) ? t : nullptr;
  });
}

const EnumInfo* Registry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  // Pointers to the map's elements survive rehashing, so the result stays valid as more enums are
  // added.
  return it == enums_.end() ? nullptr : &it->second;
}

const StaticInfo* Registry::FindStatic(std::string_view name) const {
  auto it = staticsByName_.find(std::string(name));
  return it == staticsByName_.end() ? nullptr : it->second;
}

const OperationInfo* Registry::FindOperation(const Object& target, std::string_view name) const {
  const TypeInfo* t = TypeOf(target);
  return t ? t->FindOperation(name) : nullptr;
}

const FieldInfo* Registry::FindField(const Object& target, std::string_view name) const {
  const TypeInfo* t = TypeOf(target);
  return t ? t->FindField(name) : nullptr;
}

std::vector<const TypeInfo*> Registry::Types() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

std::vector<const StaticInfo*> Registry::Statics() const {
  std::vector<const StaticInfo*> out;
  for (const auto& s : statics_) out.push_back(s.get());
  return out;
}

}  // namespace zv
