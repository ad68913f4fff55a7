#pragma once
// Prefs: the current world's settings store, as game code reads and writes it with literal keys.
// A world that was given no store gets one in memory on first use, so nothing is ever lost inside
// a run and tests need no set-up.

#include <string_view>

namespace zv {

class SettingsStore;

class Prefs {
 public:
  // The integer under `key`, 0 when it was never written.
  [[nodiscard]] static int GetInt(std::string_view key);
  // Writes `value` under `key`; it is on disk before this returns.
  static void SetInt(std::string_view key, int value);
  [[nodiscard]] static SettingsStore& Store();
};

}  // namespace zv
