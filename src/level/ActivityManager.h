#pragma once
// Holds the level-to-activity table of a controller scene, switches on the activity of the current
// level, forwards completion and failure to it, and advances the level progress.

#include <vector>

#include "level/ActivityData.h"
#include "platform/engine/Behaviour.h"

namespace game {

class Activity;

class ActivityManager : public zv::Behaviour {
 public:
  // The stored instance, as is (no search).
  [[nodiscard]] static zv::Ref<ActivityManager> Instance() { return instance_; }

  // Set when the level index was held at the last level; read and cleared by the HUD.
  static bool check;

  bool InitFromGameManager = true;  // carried for symmetry; the environment loader starts it
  std::vector<ActivityData> Activity;
  zv::Ref<game::Activity> currentActivity;

  // Starts the chain: switches on the current level's activity.
  void Init();
  // Switches every activity off, then on the first whose level index is the current one.
  void NextActivity();
  // Completes the running activity at once.
  void CurrentActivityComplete();
  // Fails the running activity.
  void CurrentActivityfail();
  // Advances the level index (held at 4) and the unlock setting "Activity".
  void NexActivityUnlock();

 protected:
  void Awake() override;

 private:
  static void WarnIfAsleep(const game::Activity& activity);

  static zv::Ref<ActivityManager> instance_;
};

}  // namespace game
