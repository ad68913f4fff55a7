#pragma once
// Reading one value of a hand-read asset format (a state's length, a clip's start) through the
// field codecs, with the format's own text of what the value is for: the codec decides what reads
// as the type, `fits` adds the format's limits, and a problem reads "expected the clip's length in
// seconds (0.001 to 86400), got -1" where the codec would say only "a number".

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/reflect/Codec.h"
#include "platform/reflect/ReadContext.h"

namespace zv {

// Runs `read` with a context that keeps the codec's own error texts to itself and passes
// everything else (assets, references) on to `ctx`; returns what `read` returns.
bool ReadQuietly(const std::function<bool(ReadContext&)>& read, ReadContext& ctx);

// Whether `j` reads as a T that `fits` (any T when `fits` is empty); `out` is set only then and
// nothing is reported, so the caller says what the value is for.
template <class T>
bool ReadsAs(const Json& j, T& out, ReadContext& ctx,
             const std::type_identity_t<std::function<bool(const T&)>>& fits = nullptr) {
  T value{};
  const bool read =
      ReadQuietly([&](ReadContext& quiet) { return Codec<T>::Read(value, j, quiet, ""); }, ctx);
  if (!read || (fits && !fits(value))) return false;
  out = std::move(value);
  return true;
}

// object[key] read as a T that `fits`; `out` is left as it is when the key is absent and not
// required (which counts as read). Problems read "expected <expected>[, got <value>]" at path/key.
template <class T>
bool ReadKeyed(const Json& object, const char* key, const std::string& path, T& out, bool required,
               const std::string& expected, ReadContext& ctx,
               const std::type_identity_t<std::function<bool(const T&)>>& fits = nullptr) {
  const std::string at = path + "/" + key;
  if (!object.contains(key)) {
    if (required) ctx.Error(at, "expected " + expected);
    return !required;
  }
  const Json& value = object[key];
  if (ReadsAs(value, out, ctx, fits)) return true;
  ctx.Error(at, "expected " + expected + ", got " + JsonExcerpt(value));
  return false;
}

// A string with something in it: names and calls are never empty.
inline bool NonEmpty(const std::string& s) {
  return !s.empty();
}

}  // namespace zv
