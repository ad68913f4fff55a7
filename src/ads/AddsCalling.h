#pragma once
// The one ad façade every scene asks for ads through. Its policy and networks arrive with the
// advertising work; until then no instance exists and callers take their logged fallback.

#include "platform/engine/Behaviour.h"

namespace game {

class AddsCalling : public zv::Behaviour {
 public:
  // The stored instance, as is (no search).
  [[nodiscard]] static zv::Ref<AddsCalling> Instance() { return instance_; }

  // An interstitial under the pacing policy.
  void ShowAds();
  // A rewarded ad.
  void ShowRewardedAds();
  // Opens the store's rating page.
  void ShowRating();
  // Opens this game's store page.
  void MoreGames();
  // The rewarded request itself (what ShowRewardedAds runs).
  void AppLovinRewardedAds();

 private:
  static zv::Ref<AddsCalling> instance_;
};

}  // namespace game
