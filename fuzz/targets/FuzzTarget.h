#pragma once
// The game's fuzz targets: one entry per reader of outside or authored input. Each takes any bytes
// and must return without crashing, hanging, leaking or tripping a sanitizer. The libFuzzer
// programs (the `fuzz` preset) run one target each; the test suite replays every file of each
// target's corpus (fuzz/corpus/<name>/) through it.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zvfuzz {

using Entry = void (*)(std::string_view input);

struct Target {
  const char* name;
  Entry run;
};

// Every registered target, in registration order.
const std::vector<Target>& Targets();
bool Register(const char* name, Entry run);

}  // namespace zvfuzz

// Defines and registers the target `name`; the body reads `input`.
#define ZV_FUZZ_TARGET(name)                                                                  \
  static void name##Fuzz(std::string_view input);                                             \
  [[maybe_unused]] static const bool name##Registered = zvfuzz::Register(#name, &name##Fuzz); \
  static void name##Fuzz(std::string_view input)
