#pragma once
// RigidbodyConstraints: which axes of a rigidbody's motion are frozen (world axes), as bit flags.
//
// Content writes the field as one name ("FreezeRotation"), an array of names combined with "or"
// (["FreezePositionY", "FreezeRotation"]) or the integer of the bits (116). Probes print a single
// name when one matches, else the array.

#include <string>

#include "platform/reflect/Codec.h"

namespace zv {

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

// The union of two sets of frozen axes.
[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a,
                                                       RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
// The axes frozen in both.
[[nodiscard]] constexpr RigidbodyConstraints operator&(RigidbodyConstraints a,
                                                       RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
// Every axis not frozen in `a` (within FreezeAll).
[[nodiscard]] constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                           static_cast<int>(RigidbodyConstraints::FreezeAll));
}
// Adds the axes of `b` to `a`.
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
  return a = a | b;
}
// Keeps only the axes also in `b`.
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) {
  return a = a & b;
}
// Whether every axis of `flags` is frozen in `set`.
[[nodiscard]] constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (set & flags) == flags;
}

// Reads a name, an array of names or the integer of the bits; prints a name or an array.
template <>
struct Codec<RigidbodyConstraints> {
  static bool Read(RigidbodyConstraints& out, const Json& j, ReadContext& ctx,
                   const std::string& path);
  static std::string Print(RigidbodyConstraints v);
  static std::string Expected();
};

}  // namespace zv
