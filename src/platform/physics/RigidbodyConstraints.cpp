/*
 * Converts frozen-axis flags to and from content text. Read accepts a name, an array of names or
 * the integer of the bits, and Print writes a form that Read takes back. Both work from one name
 * table, whose order decides which names Print picks.
 */
#include "platform/physics/RigidbodyConstraints.h"

#include <array>
#include <utility>

#include "platform/reflect/Registration.h"

namespace zv {
namespace {

using C = RigidbodyConstraints;

// Every name content may use, the combined ones first so printing prefers them.
constexpr std::array<std::pair<const char*, C>, 10> kNames{{
    {"None", C::None},
    {"FreezeAll", C::FreezeAll},
    {"FreezePosition", C::FreezePosition},
    {"FreezeRotation", C::FreezeRotation},
    {"FreezePositionX", C::FreezePositionX},
    {"FreezePositionY", C::FreezePositionY},
    {"FreezePositionZ", C::FreezePositionZ},
    {"FreezeRotationX", C::FreezeRotationX},
    {"FreezeRotationY", C::FreezeRotationY},
    {"FreezeRotationZ", C::FreezeRotationZ},
}};

// Matches the exact spelling. The returned pointer aims into the static table, which holds because
// the loop binds by reference; a copied element would leave it dangling.
const C* Named(const std::string& name) {
  for (const auto& [n, v] : kNames) {
    if (name == n) return &v;
  }
  return nullptr;
}

}  // namespace

bool Codec<RigidbodyConstraints>::Read(RigidbodyConstraints& out, const Json& j, ReadContext& ctx,
                                       const std::string& path) {
  if (j.is_string()) {
    if (const C* v = Named(j.get<std::string>())) {
      out = *v;
      return true;
    }
  } else if (j.is_number_integer()) {
    const long long bits = j.get<long long>();
    // Refuses bits outside FreezeAll (126): 116 passes, while 1 and 128 fall through to the error
    // below.
    if (bits >= 0 && (bits & ~static_cast<long long>(C::FreezeAll)) == 0) {
      out = static_cast<C>(bits);
      return true;
    }
  } else if (j.is_array()) {
    C all = C::None;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      const C* v = j[i].is_string() ? Named(j[i].get<std::string>()) : nullptr;
      // Carries on after a bad element so that each one is reported under its own index; `out` is
      // written only if all were good. An empty array gives None.
      if (!v) {
        ctx.Error(path + "/" + std::to_string(i),
                  "expected a RigidbodyConstraints name, got " + JsonExcerpt(j[i]));
        ok = false;
        continue;
      }
      all |= *v;
    }
    if (ok) out = all;
    return ok;
  }
  ctx.Error(path, "expected " + Expected() + ", got " + JsonExcerpt(j));
  return false;
}

std::string Codec<RigidbodyConstraints>::Print(RigidbodyConstraints v) {
  for (const auto& [n, value] : kNames) {
    if (value == v) return QuoteString(n);
  }
  std::string s = "[";
  C left = v;
  for (const auto& [n, value] : kNames) {
    // None is skipped because every set contains it. Taking out the bits already named keeps
    // single axes from repeating a combined name: 116 prints FreezeRotation (112), leaving 4, then
    // FreezePositionY.
    if (value != C::None && HasAll(left, value)) {
      s += (s.size() > 1 ? ", " : "") + QuoteString(n);
      left = left & ~value;
    }
  }
  return s + "]";
}

std::string Codec<RigidbodyConstraints>::Expected() {
  return "a RigidbodyConstraints name (\"FreezeRotation\", ...), an array of them or an integer "
         "of the bits";
}

ZV_REGISTER_ENUM(RigidbodyConstraints, "RigidbodyConstraints", {"None", C::None},
                 {"FreezePositionX", C::FreezePositionX}, {"FreezePositionY", C::FreezePositionY},
                 {"FreezePositionZ", C::FreezePositionZ}, {"FreezeRotationX", C::FreezeRotationX},
                 {"FreezeRotationY", C::FreezeRotationY}, {"FreezeRotationZ", C::FreezeRotationZ},
                 {"FreezePosition", C::FreezePosition}, {"FreezeRotation", C::FreezeRotation},
                 {"FreezeAll", C::FreezeAll});

}  // namespace zv
