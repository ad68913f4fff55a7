/*
 * Converts JSON values to typed C++ values and back to text, with the codec chosen at compile time
 * from the value's type. A codec's Read fills the output and returns success, and the ones written
 * out here report a failure through the ReadContext at the value's JSON path; Print and Expected
 * supply the text. The vector codec calls its element's codec with a longer path, while enums and
 * records pass their typeid to functions that are not templates. A reference may be filled in
 * after Read has returned, so its output must stay at the same address until the context has
 * resolved it.
 */
#pragma once
// Field codecs: how each value type is read from scene data, printed for probes and described in
// error messages. Records and enumerations go through the registry; references are resolved by the
// reader's context.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/Ref.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/LayerMask.h"
#include "platform/reflect/PrefabRef.h"
#include "platform/reflect/Registry.h"

namespace zv {

// The registry is asked on each call, so the text can change: a type that is not registered yet
// gets ReadableTypeName, and later calls give its registered name.
template <class T>
struct TypeName {
  static std::string Get() {
    if (const TypeInfo* t = Registry::Get().Find(typeid(T))) return t->name;
    return ReadableTypeName(typeid(T));
  }
};
// This name and the one for Transform are fixed, so they do not depend on what has been registered
// so far.
template <>
struct TypeName<GameObject> {
  static std::string Get() { return "GameObject"; }
};
template <>
struct TypeName<Transform> {
  static std::string Get() { return "Transform"; }
};

// Declared but not defined here, so a field whose type matches no specialisation fails to compile
// instead of failing at load. Enable is the slot where the enable_if conditions below sit; they
// must not overlap, or the choice is ambiguous.
template <class T, class Enable = void>
struct Codec;

// Class templates with codecs of their own; everything else of class type is a record.
template <class T>
struct HasOwnCodec : std::false_type {};
// The entries from here on keep these templates out of the record codec, whose condition they
// would otherwise also meet. Types with a full specialisation, such as std::string or glm::vec3,
// need no entry, because a full specialisation wins over a partial one.
template <class T>
struct HasOwnCodec<std::vector<T>> : std::true_type {};
template <class T>
struct HasOwnCodec<Ref<T>> : std::true_type {};
template <class T>
struct HasOwnCodec<std::shared_ptr<T>> : std::true_type {};

template <>
struct Codec<bool> {
  static bool Read(bool& out, const Json& j, ReadContext& ctx, const std::string& path);
  static std::string Print(bool v) { return v ? "true" : "false"; }
  static std::string Expected() { return "a boolean"; }
};

// The whole number `j` holds, exactly, when it fits T: an unsigned value above T's range is never
// wrapped into a negative one, nor a float like 1e300 cut to an arbitrary one.
template <class T>
std::optional<T> JsonWholeNumber(const Json& j) {
  // This test must come first: is_number_integer is also true for unsigned values, and reading
  // 18446744073709551615 as a long long would give -1.
  if (j.is_number_unsigned()) {
    const auto v = j.get<unsigned long long>();
    // std::in_range compares the mathematical values whatever the signedness, so 3000000000 is
    // refused for a 32-bit int instead of wrapping.
    if (std::in_range<T>(v)) return static_cast<T>(v);
  } else if (j.is_number_integer()) {
    const auto v = j.get<long long>();
    if (std::in_range<T>(v)) return static_cast<T>(v);
  } else if (j.is_number_float()) {
    // 3.0 reads as 3, while 3.5 fails because its floor is 3, and NaN fails because it equals
    // nothing. The bounds are tested before the cast, since converting a double outside long
    // long's range is undefined behaviour.
    const double v = j.get<double>();
    // Within +-2^63 the value converts to a long long exactly (it is whole, so it has no fraction).
    if (std::floor(v) == v && v >= -9.2e18 && v <= 9.2e18 &&
        std::in_range<T>(static_cast<long long>(v))) {
      return static_cast<T>(static_cast<long long>(v));
    }
  }
  // Fractions, numbers out of range and values that are not numbers all end here.
  return std::nullopt;
}

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(T& out, const Json& j, ReadContext& ctx, const std::string& path) {
    // The condition tests whether the optional holds a value, not the number itself, so a 0 in the
    // data counts as read. On failure `out` keeps its old value.
    if (const auto v = JsonWholeNumber<T>(j)) {
      out = *v;
      return true;
    }
    ctx.Error(path, "expected " + Expected() + ", got " + JsonExcerpt(j));
    return false;
  }
  static std::string Print(T v) { return std::to_string(v); }
  static std::string Expected() { return "an integer"; }
};

// What an error adds when a number is beyond the range of the float that would hold it.
inline constexpr const char* kBeyondFloat = " (each number within +-3.4e38)";

// Whether `j` is a number T holds without becoming an infinity (1e39 as a float).
template <class T>
bool JsonFits(const Json& j) {
  // The type test guards the conversion, because get<double> throws on a string or null. The
  // comparison is made in double, where 1e39 is still finite and can be seen to exceed float's
  // maximum.
  return j.is_number() &&
         std::abs(j.get<double>()) <= static_cast<double>(std::numeric_limits<T>::max());
}

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(T& out, const Json& j, ReadContext& ctx, const std::string& path) {
    if (!JsonFits<T>(j)) {
      // The range hint appears only when the value was a number and so failed on size: 1e39 for a
      // float gives "expected a number (each number within +-3.4e38)", while a string gives just
      // "expected a number".
      ctx.Error(path, "expected " + Expected() + (j.is_number() ? kBeyondFloat : "") + ", got " +
                          JsonExcerpt(j));
      return false;
    }
    out = j.get<T>();
    return true;
  }
  static std::string Print(T v) { return FormatReal(v); }
  static std::string Expected() { return "a number"; }
};

template <>
struct Codec<std::string> {
  static bool Read(std::string& out, const Json& j, ReadContext& ctx, const std::string& path);
  static std::string Print(const std::string& v) { return QuoteString(v); }
  static std::string Expected() { return "a string"; }
};

// Vectors [x, y], [x, y, z] and colours [r, g, b, a].
template <int N>
bool ReadFloats(float* out, const Json& j, ReadContext& ctx, const std::string& path,
                const char* what) {
  // All N elements are checked before the first is written, so a bad one, as in [1, "a", 3],
  // leaves `out` wholly unchanged instead of half replaced.
  if (j.is_array() && j.size() == N) {
    bool ok = true;
    for (int i = 0; i < N; ++i) ok = ok && JsonFits<float>(j[i]);
    if (ok) {
      for (int i = 0; i < N; ++i) out[i] = j[i].get<float>();
      return true;
    }
  }
  // When this is true the shape was right and only the size of some number was wrong, so the range
  // hint is added to the message.
  const bool numbers = j.is_array() && j.size() == N &&
                       std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_number(); });
  ctx.Error(path, std::string("expected ") + what + (numbers ? kBeyondFloat : "") + ", got " +
                      JsonExcerpt(j));
  return false;
}

template <>
struct Codec<glm::vec2> {
  static bool Read(glm::vec2& out, const Json& j, ReadContext& ctx, const std::string& path) {
    // ReadFloats writes through a pointer to the first component and relies on glm storing the
    // components as adjacent floats; the vec3 and vec4 codecs do the same.
    return ReadFloats<2>(&out.x, j, ctx, path, "a vector [x, y]");
  }
  static std::string Print(const glm::vec2& v) { return FormatVec(v); }
  static std::string Expected() { return "a vector [x, y]"; }
};

template <>
struct Codec<glm::vec3> {
  static bool Read(glm::vec3& out, const Json& j, ReadContext& ctx, const std::string& path) {
    return ReadFloats<3>(&out.x, j, ctx, path, "a vector [x, y, z]");
  }
  static std::string Print(const glm::vec3& v) { return FormatVec(v); }
  static std::string Expected() { return "a vector [x, y, z]"; }
};

template <>
struct Codec<glm::vec4> {
  static bool Read(glm::vec4& out, const Json& j, ReadContext& ctx, const std::string& path) {
    return ReadFloats<4>(&out.x, j, ctx, path, "a colour [r, g, b, a]");
  }
  static std::string Print(const glm::vec4& v) { return FormatVec(v); }
  static std::string Expected() { return "a colour [r, g, b, a]"; }
};

// Rotations are written as Euler degrees [x, y, z].
template <>
struct Codec<glm::quat> {
  static bool Read(glm::quat& out, const Json& j, ReadContext& ctx, const std::string& path);
  static std::string Print(const glm::quat& v);
  static std::string Expected() { return "Euler angles [x, y, z] in degrees"; }
};

template <>
struct Codec<LayerMask> {
  static bool Read(LayerMask& out, const Json& j, ReadContext& ctx, const std::string& path);
  static std::string Print(const LayerMask& v);
  static std::string Expected() { return "an array of layer names"; }
};

template <>
struct Codec<PrefabRef> {
  static bool Read(PrefabRef& out, const Json& j, ReadContext& ctx, const std::string& path);
  static std::string Print(const PrefabRef& v) { return v.empty() ? "none" : QuoteString(v.name); }
  static std::string Expected() { return "a prefab { \"prefab\": name }"; }
};

// Picks the component of type T (or the object, or its transform) from a named object.
template <class T>
Object* PickRef(GameObject* named, const std::string& component, std::string& error) {
  // For these two types the component name is only a condition: the result is the object or its
  // transform, not the named component. `named` must not be null, as it is used without a test.
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>) {
    // A component named with an object or transform reference must still be there.
    if (!component.empty() && component != "Transform" && !named->GetComponent(component)) {
      error = "a " + component + " on " + named->Path();
      return nullptr;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      return named;
    } else {
      return named->transform();
    }
  } else {
    if (!component.empty()) {
      Component* c = named->GetComponent(component);
      // The cast lets a field typed as a base class accept a derived component. A missing
      // component and one of the wrong type produce the same error.
      T* t = c ? dynamic_cast<T*>(c) : nullptr;
      if (!t)
        error = "a " + component + " that is a " + TypeName<T>::Get() + " on " + named->Path();
      return t;
    }
    std::vector<T*> all = named->GetComponents<T>();
    // Without a component name the match must be unique. With two components of type T the read
    // fails and asks for a name, so the result never depends on component order.
    if (all.size() == 1) return all[0];
    error = all.empty() ? "a " + TypeName<T>::Get() + " on " + named->Path()
                        : "one " + TypeName<T>::Get() + " on " + named->Path() +
                              " (it has several: name the component)";
    return nullptr;
  }
}

// Reads { "ref": "Path", "component": "Type" } or null.
bool ReadRefJson(const Json& j, ReadContext& ctx, const std::string& path, const std::string& what,
                 RefPicker pick, std::function<void(Object*)> assign);

template <class T>
struct Codec<Ref<T>> {
  static bool Read(Ref<T>& out, const Json& j, ReadContext& ctx, const std::string& path) {
    // Cleared first, so a reference that is null, fails or is still waiting to be resolved does
    // not keep an earlier target.
    out = nullptr;
    Ref<T>* target = &out;
    return ReadRefJson(j, ctx, path, Expected(), &PickRef<T>,
                       [target](Object* o) { *target = Ref<T>(static_cast<T*>(o)); });
  }
  static std::string Print(const Ref<T>& v) { return FormatObject(v.Get()); }
  static std::string Expected() { return "a reference to " + TypeName<T>::Get(); }
};

template <class T>
struct Codec<std::vector<T>> {
  static bool Read(std::vector<T>& out, const Json& j, ReadContext& ctx, const std::string& path) {
    if (!j.is_array()) {
      ctx.Error(path, "expected an array of " + Codec<T>::Expected() + ", got " + JsonExcerpt(j));
      return false;
    }
    // Sized first: deferred references point into the elements, which must not move after.
    out.clear();
    out.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      // The Read stands to the left of && so that it runs even after an earlier element failed;
      // one pass then reports the errors of all elements, each under its own index such as "/2".
      // After a failure the vector keeps its full size.
      ok = Codec<T>::Read(out[i], j[i], ctx, path + "/" + std::to_string(i)) && ok;
    }
    return ok;
  }
  static std::string Print(const std::vector<T>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Codec<T>::Print(v[i]);
    return s + "]";
  }
  static std::string Expected() { return "an array of " + Codec<T>::Expected(); }
};

template <class T>
struct Codec<std::shared_ptr<const T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static bool Read(std::shared_ptr<const T>& out, const Json& j, ReadContext& ctx,
                   const std::string& path) {
    // A null in the data is a valid way to say "no asset", and every failure below also leaves
    // `out` empty.
    out.reset();
    if (j.is_null()) return true;
    // The order matters: operator[] on a const Json needs the key to exist, so contains comes
    // first. The size test refuses an object with further keys beside "asset".
    if (j.is_object() && j.contains("asset") && j["asset"].is_string() && j.size() == 1) {
      std::shared_ptr<const Asset> a =
          ctx.LoadAsset(path + "/asset", j["asset"].get<std::string>());
      // LoadAsset has already reported the error, so a second message here would only repeat it.
      if (!a) return false;
      // The file may load properly and still be another kind of asset; the cast then gives null
      // and the message names the kind that was found.
      out = std::dynamic_pointer_cast<const T>(a);
      if (out) return true;
      ctx.Error(path, "expected " + Expected() + ", but \"" + a->path + "\" is a " + a->kind);
      return false;
    }
    ctx.Error(path, "expected " + Expected() + ", got " + JsonExcerpt(j));
    return false;
  }
  static std::string Print(const std::shared_ptr<const T>& v) {
    return v ? QuoteString(v->path) : "none";
  }
  static std::string Expected() {
    return "an asset { \"asset\": path } of kind " + TypeName<T>::Get();
  }
};

bool ReadEnumJson(int& out, const Json& j, ReadContext& ctx, const std::string& path,
                  std::type_index type);
std::string PrintEnum(int v, std::type_index type);
std::string EnumExpected(std::type_index type);

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(T& out, const Json& j, ReadContext& ctx, const std::string& path) {
    // The value passes through an int, so enumerators must fit one. `out` is written only after a
    // successful read.
    int v = 0;
    if (!ReadEnumJson(v, j, ctx, path, typeid(T))) return false;
    out = static_cast<T>(v);
    return true;
  }
  static std::string Print(T v) { return PrintEnum(static_cast<int>(v), typeid(T)); }
  static std::string Expected() { return EnumExpected(typeid(T)); }
};

// The pointer carries no type of its own, so `out` must point at an object of exactly the type
// that `type` names; the record codec ensures this by taking both from the same T.
bool ReadRecordJson(void* out, const Json& j, ReadContext& ctx, const std::string& path,
                    std::type_index type);
std::string PrintRecord(const void* v, std::type_index type);
std::string RecordExpected(std::type_index type);

// Plain records registered with ZV_REGISTER_RECORD.
template <class T>
struct Codec<T, std::enable_if_t<std::is_class_v<T> && std::is_default_constructible_v<T> &&
                                 !std::is_base_of_v<Object, T> && !HasOwnCodec<T>::value>> {
  static bool Read(T& out, const Json& j, ReadContext& ctx, const std::string& path) {
    return ReadRecordJson(&out, j, ctx, path, typeid(T));
  }
  static std::string Print(const T& v) { return PrintRecord(&v, typeid(T)); }
  static std::string Expected() { return RecordExpected(typeid(T)); }
};

}  // namespace zv
