#pragma once
// Cut-scene control. The cut-scene player arrives with its own work; the HUD already reads whether
// the last cut-scene was the level's final one and whether it was skipped.

#include "platform/engine/Behaviour.h"

namespace game {

class TimelineManager : public zv::Behaviour {
 public:
  // The stored instance, as is (no search).
  [[nodiscard]] static zv::Ref<TimelineManager> Instance() { return instance_; }

  bool lasttimeline = false;  // the cut-scene playing or played last is the level's final one
  bool isSkip = false;        // that cut-scene was skipped

 protected:
  void Awake() override {
    if (!instance_) instance_ = this;
  }

 private:
  static inline zv::Ref<TimelineManager> instance_;
};

}  // namespace game
