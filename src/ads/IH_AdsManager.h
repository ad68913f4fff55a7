#pragma once
// The registry of the five standard in-house views: the app-open panel (Big), the native panel,
// the two banners and the interstitial substitute. Which kind each slot holds is scene data.

#include "platform/engine/Behaviour.h"

namespace game {

class CrossPromoController;

class IH_AdsManager : public zv::Behaviour {
 public:
  using Slot = zv::Ref<CrossPromoController> IH_AdsManager::*;

  [[nodiscard]] static zv::Ref<IH_AdsManager> Instance() { return instance_; }

  zv::Ref<CrossPromoController> Big;
  zv::Ref<CrossPromoController> Native;
  zv::Ref<CrossPromoController> TopBanner;
  zv::Ref<CrossPromoController> SmartBanner;
  zv::Ref<CrossPromoController> InHouseAd;

  // The view in `slot`; nullptr when the registry or the view is missing.
  [[nodiscard]] static CrossPromoController* ViewIn(Slot slot);
  // Shows or hides the view in `slot`; a missing registry or view is skipped with a warning (the
  // network's events call these long after the call that caused them, with no caller to tell).
  static void Show(Slot slot);
  static void Hide(Slot slot);

 protected:
  void Awake() override;

 private:
  static zv::Ref<IH_AdsManager> instance_;
};

}  // namespace game
