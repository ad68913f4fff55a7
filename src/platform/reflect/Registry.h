#pragma once
// The type registry: every component type, plain record, data asset, enumeration and static that
// content or the runner can name, under its exact name. The scene loader, scene events, scheduled
// calls, the runner and the content checker all go through it; nothing else parses names.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/reflect/ReadContext.h"
#include "platform/reflect/Value.h"

namespace zv {

class Asset;
class Component;
class Object;

enum class TypeKind { Component, Record, DataAsset, StateBehaviour, Object };

// Originals to their copies (game objects, transforms and components) while objects are copied.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

struct FieldInfo {
  std::string name;
  // What a value must be ("an integer", "a reference to UIManager", ...). Set by hand for fields
  // with a text of their own; registered fields describe themselves through `describe`.
  std::string expected;
  // Builds the text when asked, once every type is registered: made at registration, it could
  // name a type registered later by its C++ name.
  std::function<std::string()> describe;
  bool readOnly = false;
  bool required = false;  // content must set it (a reference the component cannot work without)
  // Content should set it: unset, the scene still loads with a warning, and the component says
  // at run time what it cannot do without it.
  bool warnIfUnset = false;
  std::function<bool(void* self, const Json& value, ReadContext& ctx, const std::string& path)>
      read;
  std::function<std::string(const void* self)> print;
  // Copies the value from `src` to `dst` (both of the registered type), redirecting references
  // through `map` (FieldCopy.h); empty for read-only fields.
  std::function<void(void* dst, const void* src, const ObjectRemap& map)> copy;
  // The type that registered the field: a base type's field serves its derived types too, and
  // reads and prints through that type's own pointer. Unset: the type it was found on.
  const struct TypeInfo* owner = nullptr;

  [[nodiscard]] std::string Expected() const { return describe ? describe() : expected; }
};

struct OperationInfo {
  std::string name;
  ArgKind param = ArgKind::None;
  std::string paramType;  // for object parameters: the wanted type's name
  std::function<void(void* self, const Arg& arg)> call;
  // Calls it on an object of the type it was registered for (or one derived from it).
  void Invoke(Object& target, const Arg& arg) const;
  const struct TypeInfo* owner = nullptr;
};

struct RoutineInfo {
  std::string name;
  std::function<Routine(void* self)> start;
  const struct TypeInfo* owner = nullptr;  // the type that registered it
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  const std::type_info* cppType = &typeid(void);
  TypeKind kind = TypeKind::Component;
  // Components and state behaviours: a new instance with its defaults; empty when abstract.
  std::function<std::unique_ptr<Object>()> createObject;
  // Records and data assets: a new value, and reading one from JSON.
  std::function<std::shared_ptr<void>()> createValue;
  std::function<std::shared_ptr<const Asset>()> createAsset;
  std::function<void*(Asset*)> castAsset;
  // The registered type's own pointer inside an object of this type (or derived from it), or
  // nullptr when the object is of another type.
  std::function<void*(Object*)> cast;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<RoutineInfo> routines;
  // Components: checks of a built scene's content beyond its fields (reported as warnings through
  // ReadContext::Warning), run once every reference is resolved; empty when there are none.
  std::function<void(Object& self, ReadContext& ctx, const std::string& path)> checkContent;
  // Fields named only at run time (an animator's "params.<Name>"): the field for a name no
  // registered field has, or nullptr. FindField asks it last.
  std::function<const FieldInfo*(std::string_view n)> dynamicField;

  // Object types (components, state behaviours, engine objects): the nearest registered type
  // among the C++ base classes, whatever order the two were registered in; nullptr at the top
  // and for records and data assets. Lookups by name walk this chain, nearest type first, so a
  // base type's fields, operations and routines are declared once, on the base.
  [[nodiscard]] const TypeInfo* Base() const;
  // This type or one of its bases is `other`.
  [[nodiscard]] bool IsA(const TypeInfo& other) const;
  // The fields of the whole chain, the top base's first.
  [[nodiscard]] std::vector<const FieldInfo*> AllFields() const;

  [[nodiscard]] const FieldInfo* FindField(std::string_view n) const;
  [[nodiscard]] const OperationInfo* FindOperation(std::string_view n) const;
  // Among overloads of one name, the one whose parameter fits the constant argument (absent or
  // null: none; a number: int when whole, else float; ...); else the first of that name. The
  // nearest type in the chain that has the name answers.
  [[nodiscard]] const OperationInfo* FindOperationFor(std::string_view n, const Json* arg) const;
  [[nodiscard]] const RoutineInfo* FindRoutine(std::string_view n) const;
  // The pointer a field found on this type (or its chain) reads and prints through, inside `o`.
  [[nodiscard]] void* SelfFor(const FieldInfo& f, Object& o) const;
  // Reads every key of a JSON object as a field, reporting unknown keys (those in `skip` aside)
  // and, when checkRequired, required fields left unset. `self` is the value of a record or data
  // asset; objects go through the overload below, which reaches the fields of their base types.
  bool ReadFields(void* self, const Json& object, ReadContext& ctx, const std::string& path,
                  std::initializer_list<std::string_view> skip = {},
                  bool checkRequired = true) const;
  bool ReadFields(Object& self, const Json& object, ReadContext& ctx, const std::string& path,
                  std::initializer_list<std::string_view> skip = {},
                  bool checkRequired = true) const;

 private:
  bool ReadFieldsWith(const std::function<void*(const FieldInfo&)>& selfFor, const Json& object,
                      ReadContext& ctx, const std::string& path,
                      std::initializer_list<std::string_view> skip, bool checkRequired) const;
  [[nodiscard]] const FieldInfo* FindOwnField(std::string_view n) const;
  [[nodiscard]] const TypeInfo* FindBase() const;
  // Reports the required (and should-be-set) fields of the chain that `object` leaves unset, as
  // fields of the type `readAs`.
  bool CheckRequired(const Json& object, ReadContext& ctx, const std::string& path,
                     const std::string& readAs) const;

  // Base() as last found, and the registry's count of types it was found among: every lookup
  // by name walks the chain, and the walk over C++ base classes hashes type names.
  mutable std::atomic<const TypeInfo*> base_{nullptr};
  mutable std::atomic<std::uint64_t> baseFoundAmong_{0};
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  [[nodiscard]] const std::string* NameOf(int v) const;
  [[nodiscard]] const int* ValueOf(std::string_view n) const;
};

struct StaticInfo {
  std::string name;
  std::string expected;
  std::function<bool(const Json& value, ReadContext& ctx, const std::string& path)> read;
  std::function<std::string()> print;
};

// A C++ type's readable name ("game::Grounder"), for the types content cannot name.
[[nodiscard]] std::string ReadableTypeName(const std::type_info& type);

class Registry {
 public:
  [[nodiscard]] static Registry& Get();

  TypeInfo& AddType(const std::type_info& type, std::string name, TypeKind kind);
  void AddEnum(std::type_index type, EnumInfo info);
  void AddStatic(StaticInfo info);

  [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
  [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
  // The registered type of an object (its most derived registered type).
  [[nodiscard]] const TypeInfo* TypeOf(const Object& o) const;
  [[nodiscard]] const EnumInfo* FindEnum(std::type_index type) const;
  [[nodiscard]] const StaticInfo* FindStatic(std::string_view name) const;
  // An operation or field of the object's registered type or its bases; nullptr when none.
  [[nodiscard]] const OperationInfo* FindOperation(const Object& target,
                                                   std::string_view name) const;
  [[nodiscard]] const FieldInfo* FindField(const Object& target, std::string_view name) const;
  [[nodiscard]] std::vector<const TypeInfo*> Types() const;
  [[nodiscard]] std::vector<const StaticInfo*> Statics() const;
  // How many types have been registered (answers found among fewer may be out of date).
  [[nodiscard]] std::uint64_t typeCount() const {
    return typeCount_.load(std::memory_order_acquire);
  }

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
  std::vector<std::unique_ptr<StaticInfo>> statics_;
  std::unordered_map<std::string, StaticInfo*> staticsByName_;
  std::atomic<std::uint64_t> typeCount_{0};
};

}  // namespace zv
