#pragma once
// A guard against in-house panels that come up late, after the native-ad panel that asked for
// them has closed: for five real seconds after a close, each of the smart banner and the native
// view is hidden once if it shows.

#include "platform/engine/Behaviour.h"

namespace game {

class NativeAdsManager : public zv::Behaviour {
 public:
  static constexpr double kGuardSeconds = 5;  // real time

  [[nodiscard]] static zv::Ref<NativeAdsManager> Instance() { return instance_; }

  bool CheckBanner = false;
  bool CheckNative = false;

  // Clears both checks five real seconds from now; a later call restarts the wait.
  void Reset();

 protected:
  void Awake() override;
  void Update() override;

 private:
  zv::Routine ClearLater();

  static zv::Ref<NativeAdsManager> instance_;
  zv::RoutineHandle reset_;
};

}  // namespace game
