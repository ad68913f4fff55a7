#pragma once
// The measurement tracker of the cross-promotion views: its identifiers are scene values; in the
// Amazon store variant it switches to the placeholder property.

#include "services/MeasurementTracker.h"

namespace game {

class GoogleAnalytics_Android : public MeasurementTracker {
 public:
  // The stored instance (the first one created), as is.
  [[nodiscard]] static zv::Ref<GoogleAnalytics_Android> Instance() { return instance_; }
  // Switches to the placeholder property when "AmazonAds" is 1. Runs 3 s of game time after the first enable.
  void ApplySettings();

 protected:
  void Awake() override;
  void Start() override;

 private:
  static zv::Ref<GoogleAnalytics_Android> instance_;
};

}  // namespace game
