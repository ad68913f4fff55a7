/*
 * Turns member pointers into the registry's type-erased descriptions while static variables are
 * being initialised. A macro defines a static bool whose initialiser calls a Register function;
 * for a class type this adds a TypeInfo and runs Apply on the descriptors in the order written.
 * Apply stores lambdas that take a void pointer, cast it back to T and go through Codec to read
 * and print or FieldCopy to copy. Such a pointer must therefore be the address of the T itself,
 * and since entries keep a pointer to their TypeInfo, that must stay in place.
 */
#pragma once
// Registration helpers, used at the end of a type's .cpp file:
//
//   ZV_REGISTER_COMPONENT(Fading, "Fading",
//       field("Fader", &Fading::Fader), operation("Init", &Fading::Init),
//       routine("Fade", &Fading::FadeDefault));
//   ZV_REGISTER_RECORD(ActivityData, "ActivityData",
//       field("LevelIndex", &ActivityData::LevelIndex));
//   ZV_REGISTER_ENUM(FadingMode, "FadingMode", {"FadeOut", 0}, {"FadeIn", 1});
//   ZV_REGISTER_STATIC("level_selection_script.level", &level_selection_script::level);
//
// Inside the registration, `Self` names the registered type (`field("Fader", &Self::Fader)`).
// Each registration's flag gets a name of its own from __COUNTER__, so several registering files
// can share one compile unit.

#include <string>
#include <type_traits>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/FieldCopy.h"
#include "platform/reflect/Registry.h"

namespace zv::reg {

// M is the field's type and C the class that declares it, which may be a base of the registered
// type. Required and WarnIfUnset return changed copies, so they can be chained onto field(...)
// inside the macro's argument list.
template <class M, class C>
struct FieldDesc {
  const char* name;
  M C::*member;
  bool required = false;
  // Content that leaves this field unset (or null) is an error the loader reports.
  [[nodiscard]] FieldDesc Required() const {
    FieldDesc d = *this;
    d.required = true;
    return d;
  }
  bool warnIfUnset = false;
  // Content that leaves this field unset still loads, with a warning: for a field whose absence
  // the component handles itself (it logs what it cannot do).
  [[nodiscard]] FieldDesc WarnIfUnset() const {
    FieldDesc d = *this;
    d.warnIfUnset = true;
    return d;
  }
};

template <class M, class C>
FieldDesc<M, C> field(const char* name, M C::*member) {
  return {name, member};
}

// S is std::nullptr_t when there is no setter. Apply decides by that type at compile time, so a
// null pointer that has a setter's type would not make the property read only.
template <class G, class S>
struct PropertyDesc {
  const char* name;
  G getter;
  S setter;
};

// A computed field: read through a getter, written through a setter (nullptr: read only).
template <class G, class S = std::nullptr_t>
PropertyDesc<G, S> property(const char* name, G getter, S setter = nullptr) {
  return {name, getter, setter};
}

template <class F>
struct ContentCheckDesc {
  F fn;
};

// A check of the component's place in built content, beyond its fields:
//   void Activity::CheckContent(zv::ReadContext& ctx, const std::string& path) const;
// It reports through ctx.Warning; nothing of the component has woken yet.
template <class F>
ContentCheckDesc<F> content_check(F fn) {
  return {fn};
}

template <class F>
struct OperationDesc {
  const char* name;
  F fn;
};

// F is deduced from the argument, so an overloaded method must first be cast to the signature that
// is meant.
template <class F>
OperationDesc<F> operation(const char* name, F fn) {
  return {name, fn};
}

template <class F>
struct RoutineDesc {
  const char* name;
  F fn;
};

template <class F>
RoutineDesc<F> routine(const char* name, F fn) {
  return {name, fn};
}

// --- argument conversion -------------------------------------------------------------------

template <class A>
struct ArgTraits {
  using D = std::remove_cvref_t<A>;
  // bool is tested first because it is an integral type too and would otherwise become Int.
  // Whatever matches no earlier case, such as a pointer or a Ref, counts as Object.
  static constexpr ArgKind kind() {
    if constexpr (std::is_same_v<D, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
      return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
      return ArgKind::String;
    else
      return ArgKind::Object;
  }
};

// Gives the type behind either way of passing an object, so Transform* and Ref<Transform> both
// lead to Transform.
template <class T>
struct RefElement {
  using type = std::remove_pointer_t<T>;
};
template <class T>
struct RefElement<Ref<T>> {
  using type = T;
};

// An object argument arrives as a GameObject or a component; the parameter's type picks from it.
template <class T>
T* AdaptObject(Object* o) {
  if (!o) return nullptr;
  // The direct match comes first so that a component passed as the argument is the one used, even
  // when its object holds several of that type. Only when this fails is the owning object
  // searched.
  if (auto* t = dynamic_cast<T*>(o)) return t;
  GameObject* g = dynamic_cast<GameObject*>(o);
  if (!g) {
    if (auto* c = dynamic_cast<Component*>(o)) g = c->gameObject();
  }
  // Null is an ordinary result, here and when the object has no T, so a method taking an object
  // must expect it.
  if (!g) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return g;
  } else if constexpr (std::is_same_v<T, Transform>) {
    return g->transform();
  } else {
    return g->GetComponent<T>();
  }
}

template <class A>
decltype(auto) ConvertArg(const Arg& a) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    return a.b;
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    // Rounds to the nearest whole number, with halves going away from zero: 2.5 becomes 3 and -2.5
    // becomes -3.
    return static_cast<D>(static_cast<long long>(std::llround(a.number)));
  } else if constexpr (std::is_floating_point_v<D>) {
    return static_cast<D>(a.number);
  } else if constexpr (std::is_same_v<D, std::string>) {
    // The parentheses make decltype(auto) return a reference to the Arg's text; without them it
    // would return a copy.
    return (a.text);
  } else if constexpr (std::is_same_v<D, std::string_view>) {
    // The view points into the Arg, so the called method must copy the text if it wants to keep it
    // after the call.
    return std::string_view(a.text);
  } else if constexpr (std::is_pointer_v<D>) {
    // const is removed from the pointee for the lookup, so a method may take a pointer to const.
    return AdaptObject<std::remove_cv_t<std::remove_pointer_t<D>>>(a.object);
  } else {
    using E = typename RefElement<D>::type;
    return Ref<E>(AdaptObject<E>(a.object));
  }
}

template <class A>
std::string ParamTypeName() {
  using D = std::remove_cvref_t<A>;
  // Only object parameters have a type name to show; for the other kinds the ArgKind says enough.
  if constexpr (ArgTraits<A>::kind() == ArgKind::Object) {
    using E = std::remove_cv_t<typename RefElement<std::remove_pointer_t<D>>::type>;
    if constexpr (std::is_pointer_v<D>) {
      return TypeName<std::remove_cv_t<std::remove_pointer_t<D>>>::Get();
    } else {
      return TypeName<E>::Get();
    }
  } else {
    return "";
  }
}

// --- applying descriptions to a type -------------------------------------------------------

template <class T, class M, class C>
void Apply(TypeInfo& info, const FieldDesc<M, C>& d) {
  // Allows a field declared in a base class to be registered for the derived type.
  static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
  // Copied out of the descriptor, because the lambdas outlive it.
  auto member = d.member;
  FieldInfo f;
  f.name = d.name;
  // This text is fixed now, when types it names may not be registered yet. `describe` builds it
  // again on each call and so picks up names registered since.
  f.expected = Codec<M>::Expected();
  f.describe = [] { return Codec<M>::Expected(); };
  f.required = d.required;
  f.warnIfUnset = d.warnIfUnset;
  f.read = [member](void* self, const Json& j, ReadContext& ctx, const std::string& path) {
    return Codec<M>::Read(static_cast<T*>(self)->*member, j, ctx, path);
  };
  f.print = [member](const void* self) {
    return Codec<M>::Print(static_cast<const T*>(self)->*member);
  };
  f.copy = [member](void* dst, const void* src, const ObjectRemap& map) {
    // Goes through FieldCopy rather than plain assignment, so references to objects copied along
    // are redirected to their copies.
    FieldCopy<M>::Copy(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, map);
  };
  f.owner = &info;
  info.fields.push_back(std::move(f));
}

template <class T, class G, class S>
void Apply(TypeInfo& info, const PropertyDesc<G, S>& d) {
  using V = std::remove_cvref_t<decltype((std::declval<const T&>().*d.getter)())>;
  FieldInfo f;
  f.name = d.name;
  f.expected = Codec<V>::Expected();
  f.describe = [] { return Codec<V>::Expected(); };
  auto getter = d.getter;
  f.print = [getter](const void* self) {
    return Codec<V>::Print((static_cast<const T*>(self)->*getter)());
  };
  if constexpr (std::is_same_v<S, std::nullptr_t>) {
    // A read-only property gets no copy function, and FieldCopy skips entries without one.
    f.readOnly = true;
    // The lambda holds the name as a string of its own, as the descriptor is gone by the time it
    // runs.
    f.read = [name = std::string(d.name)](void*, const Json&, ReadContext& ctx,
                                          const std::string& path) {
      ctx.Error(path, "\"" + name + "\" is read only");
      return false;
    };
  } else {
    auto setter = d.setter;
    f.read = [setter](void* self, const Json& j, ReadContext& ctx, const std::string& path) {
      // The value is read into a local first, so the setter is not called with a value that failed
      // to read.
      V v{};
      if (!Codec<V>::Read(v, j, ctx, path)) return false;
      (static_cast<T*>(self)->*setter)(v);
      return true;
    };
    f.copy = [getter, setter](void* dst, const void* src, const ObjectRemap& map) {
      // Copying runs the source's getter and the destination's setter, so whatever else the setter
      // does happens on a copy as well.
      V v{};
      FieldCopy<V>::Copy(v, (static_cast<const T*>(src)->*getter)(), map);
      (static_cast<T*>(dst)->*setter)(v);
    };
  }
  f.owner = &info;
  info.fields.push_back(std::move(f));
}

template <class T, class C, class R, class... A>
OperationInfo MakeOperation(const char* name, R (C::*fn)(A...)) {
  // C is deduced from the method and may be a base of T. The parameter type is a plain method
  // pointer, so a const method does not match it.
  static_assert(sizeof...(A) <= 1, "operations take no argument or one");
  OperationInfo op;
  op.name = name;
  if constexpr (sizeof...(A) == 0) {
    op.param = ArgKind::None;
    // Whatever the method returns is dropped, here and in the call with an argument.
    op.call = [fn](void* self, const Arg&) { (static_cast<T*>(self)->*fn)(); };
  } else {
    using P = std::tuple_element_t<0, std::tuple<A...>>;
    op.param = ArgTraits<P>::kind();
    op.paramType = ParamTypeName<P>();
    op.call = [fn](void* self, const Arg& a) { (static_cast<T*>(self)->*fn)(ConvertArg<P>(a)); };
  }
  return op;
}

template <class T, class F>
void Apply(TypeInfo& info, const OperationDesc<F>& d) {
  info.operations.push_back(MakeOperation<T>(d.name, d.fn));
  info.operations.back().owner = &info;
}

template <class T, class F>
void Apply(TypeInfo& info, const ContentCheckDesc<F>& d) {
  auto fn = d.fn;
  // A type holds one check, so a second content_check in the same registration replaces the first.
  // An object that is not a T is passed over without a message.
  info.checkContent = [fn](Object& self, ReadContext& ctx, const std::string& path) {
    if (auto* t = dynamic_cast<T*>(&self)) (t->*fn)(ctx, path);
  };
}

template <class T, class F>
void Apply(TypeInfo& info, const RoutineDesc<F>& d) {
  auto fn = d.fn;
  // Unlike an operation's result, the Routine the method returns is handed to the caller.
  info.routines.push_back(RoutineInfo{
      d.name, [fn](void* self) -> Routine { return (static_cast<T*>(self)->*fn)(); }, &info});
}

template <class T>
TypeInfo& AddObjectType(const char* name, TypeKind kind) {
  TypeInfo& info = Registry::Get().AddType(typeid(T), name, kind);
  // For an abstract type, or one without a default constructor, createObject stays empty, and
  // CreateAs then returns nullptr.
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.createObject = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
  }
  // The cast to T comes before the one to void, because the field lambdas turn the void pointer
  // straight back into a T. With several base classes, the Object part may lie at another address
  // than the T.
  info.cast = [](Object* o) -> void* { return static_cast<void*>(dynamic_cast<T*>(o)); };
  return info;
}

template <class T, class... D>
void RegisterComponent(const char* name, const D&... descs) {
  static_assert(std::is_base_of_v<Component, T>);
  TypeInfo& info = AddObjectType<T>(name, TypeKind::Component);
  (Apply<T>(info, descs), ...);
}

// Engine object types that content names but never creates (GameObject).
template <class T, class... D>
void RegisterObject(const char* name, const D&... descs) {
  // createObject is left unset, so CreateAs yields nullptr for such a type.
  TypeInfo& info = Registry::Get().AddType(typeid(T), name, TypeKind::Object);
  info.cast = [](Object* o) -> void* { return static_cast<void*>(dynamic_cast<T*>(o)); };
  (Apply<T>(info, descs), ...);
}

template <class T, class... D>
void RegisterStateBehaviour(const char* name, const D&... descs) {
  TypeInfo& info = AddObjectType<T>(name, TypeKind::StateBehaviour);
  (Apply<T>(info, descs), ...);
}

template <class T, class... D>
void RegisterRecord(const char* name, const D&... descs) {
  TypeInfo& info = Registry::Get().AddType(typeid(T), name, TypeKind::Record);
  // The shared_ptr<void> remembers how to destroy a T, so the record is destroyed properly
  // although its type is no longer visible.
  info.createValue = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
  (Apply<T>(info, descs), ...);
}

template <class T, class... D>
void RegisterDataAsset(const char* name, const D&... descs) {
  static_assert(std::is_base_of_v<Asset, T>);
  TypeInfo& info = Registry::Get().AddType(typeid(T), name, TypeKind::DataAsset);
  info.createAsset = [] { return std::shared_ptr<const Asset>(std::make_shared<T>()); };
  // Does for assets what `cast` does for objects: it gives the address of the T, or null when the
  // asset is of another type.
  info.castAsset = [](Asset* a) -> void* { return static_cast<void*>(dynamic_cast<T*>(a)); };
  (Apply<T>(info, descs), ...);
}

template <class T>
void RegisterEnum(const char* name, std::initializer_list<std::pair<const char*, T>> values) {
  EnumInfo e;
  e.name = name;
  // Values are stored as int, the same form in which the enum codec passes them to PrintEnum and
  // takes them from ReadEnumJson.
  for (const auto& [n, v] : values) e.values.emplace_back(n, static_cast<int>(v));
  Registry::Get().AddEnum(typeid(T), std::move(e));
}

template <class V>
void RegisterStatic(const char* name, V* variable) {
  StaticInfo s;
  s.name = name;
  s.expected = Codec<V>::Expected();
  // Both lambdas keep the bare pointer, so the variable must live as long as the registry may use
  // the entry. Reading writes straight into the variable.
  s.read = [variable](const Json& j, ReadContext& ctx, const std::string& path) {
    return Codec<V>::Read(*variable, j, ctx, path);
  };
  s.print = [variable] { return Codec<V>::Print(*variable); };
  Registry::Get().AddStatic(std::move(s));
}

}  // namespace zv::reg

// Two steps are needed because ## does not expand its operands: passing through ZV_CAT first turns
// __COUNTER__ into its number, giving zvRegistered_7, for example.
#define ZV_CAT_INNER(a, b) a##b
#define ZV_CAT(a, b) ZV_CAT_INNER(a, b)

// The lambda runs at once, as the flag's initialiser. Its using directive lets descriptors be
// written as field(...) without a namespace, and __VA_OPT__ drops the comma when a type is
// registered with no descriptors.
#define ZV_REGISTER_WITH(Fn, Type, Name, ...)                                  \
  [[maybe_unused]] static const bool ZV_CAT(zvRegistered_, __COUNTER__) = [] { \
    using namespace ::zv::reg;                                                 \
    using Self [[maybe_unused]] = Type;                                        \
    ::zv::reg::Fn<Type>(Name __VA_OPT__(, ) __VA_ARGS__);                      \
    return true;                                                               \
  }()

#define ZV_REGISTER_COMPONENT(Type, Name, ...) \
  ZV_REGISTER_WITH(RegisterComponent, Type, Name __VA_OPT__(, ) __VA_ARGS__)
#define ZV_REGISTER_STATE_BEHAVIOUR(Type, Name, ...) \
  ZV_REGISTER_WITH(RegisterStateBehaviour, Type, Name __VA_OPT__(, ) __VA_ARGS__)
#define ZV_REGISTER_RECORD(Type, Name, ...) \
  ZV_REGISTER_WITH(RegisterRecord, Type, Name __VA_OPT__(, ) __VA_ARGS__)
#define ZV_REGISTER_DATA_ASSET(Type, Name, ...) \
  ZV_REGISTER_WITH(RegisterDataAsset, Type, Name __VA_OPT__(, ) __VA_ARGS__)
// Has a body of its own because the pairs must be wrapped in braces to form the initializer_list.
#define ZV_REGISTER_ENUM(Type, Name, ...)                                      \
  [[maybe_unused]] static const bool ZV_CAT(zvRegistered_, __COUNTER__) = [] { \
    ::zv::reg::RegisterEnum<Type>(Name, {__VA_ARGS__});                        \
    return true;                                                               \
  }()
// No type is passed, since it is deduced from the pointer; Variable must therefore be an address.
#define ZV_REGISTER_STATIC(Name, Variable)                                     \
  [[maybe_unused]] static const bool ZV_CAT(zvRegistered_, __COUNTER__) = [] { \
    ::zv::reg::RegisterStatic(Name, Variable);                                 \
    return true;                                                               \
  }()
