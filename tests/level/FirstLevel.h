#pragma once
// Puts the run's level progress (the current level index and the held-at-the-last-level flag)
// back at the first level when a fixture starts and again when it ends, after its world is gone,
// so no test starts where an earlier one left off.

#include "frontend/level_selection_script.h"
#include "level/ActivityManager.h"

namespace game::test {

class FirstLevel {
 public:
  FirstLevel() { Reset(); }
  ~FirstLevel() { Reset(); }
  FirstLevel(const FirstLevel&) = delete;
  FirstLevel& operator=(const FirstLevel&) = delete;

  static void Reset() {
    level_selection_script::level = 0;
    ActivityManager::check = false;
  }
};

}  // namespace game::test
