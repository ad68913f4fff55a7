#pragma once
// The measurement tracker of the ad façade: takes the product's identifiers when first enabled
// (the property id and version only outside the Amazon store variant).

#include "services/MeasurementTracker.h"

namespace game {

class GoogleAnalytics : public MeasurementTracker {
 public:
  // The stored instance (the first one created), as is.
  [[nodiscard]] static zv::Ref<GoogleAnalytics> Instance() { return instance_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  static zv::Ref<GoogleAnalytics> instance_;
};

}  // namespace game
