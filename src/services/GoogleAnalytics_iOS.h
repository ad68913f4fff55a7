#pragma once
// The tracker of the iOS build (no callers in this game): always the placeholder property.

#include "services/MeasurementTracker.h"

namespace game {

class GoogleAnalytics_iOS : public MeasurementTracker {
 public:
  // The stored instance (the first one created), as is.
  [[nodiscard]] static zv::Ref<GoogleAnalytics_iOS> Instance() { return instance_; }
  // Switches to the placeholder property always. Runs 3 s of game time after the first enable.
  void ApplySettings();

 protected:
  void Awake() override;
  void Start() override;

 private:
  static zv::Ref<GoogleAnalytics_iOS> instance_;
};

}  // namespace game
