#pragma once
// The tracker of the Amazon store build (no callers in this game): the placeholder property
// unless "AmazonAds" is 1.

#include "services/MeasurementTracker.h"

namespace game {

class GoogleAnalytics_Amazon : public MeasurementTracker {
 public:
  // The stored instance (the first one created), as is.
  [[nodiscard]] static zv::Ref<GoogleAnalytics_Amazon> Instance() { return instance_; }
  // Switches to the placeholder property when "AmazonAds" is 0. Runs 3 s of game time after the first enable.
  void ApplySettings();

 protected:
  void Awake() override;
  void Start() override;

 private:
  static zv::Ref<GoogleAnalytics_Amazon> instance_;
};

}  // namespace game
