#pragma once
// The one ad façade every scene asks for ads through. It turns a request into calls on the ad-
// network manager and, where the network has nothing ready, on the in-house views; it applies the
// interstitial pacing, opens the store page for rating and sends ad outcomes to the measurement
// tracker. No request reports an outcome: a caller that offers a reward grants it itself.

#include <string>

#include "platform/engine/Behaviour.h"

namespace game {

class AppLovinAdsManager;

class AddsCalling : public zv::Behaviour {
 public:
  static constexpr double kRatingRealSeconds = 0.5;

  // The stored instance, as is (no search).
  [[nodiscard]] static zv::Ref<AddsCalling> Instance() { return instance_; }

  zv::Ref<AppLovinAdsManager> manager;  // taken when first enabled

  // An interstitial under the pacing policy.
  void ShowAds();
  // An interstitial without the pacing policy.
  void ShowInAppsAdds();
  // A rewarded ad.
  void ShowRewardedAds();
  // The in-house banner the policy names, if any; never a network banner.
  void ShowBanner();
  void ShowNativeAd();
  // The app-open panel, once the policy is armed.
  void ShowAppOpenAd();
  // Lets time run for half a real second, opens this game's store page and reports it.
  void ShowRating();
  // Opens this game's store page.
  void MoreGames();
  void RateAtAppstore();
  void RateHere();
  [[nodiscard]] bool CanShowAd() const;
  // A screen view on the measurement tracker; a failure is logged, never passed on.
  void GoogleAnalytic(const std::string& str);
  // The interstitial waterfall: interstitial, else rewarded, else the in-house substitute.
  void AppLovinAds();
  // The rewarded waterfall: rewarded, else interstitial, else the in-house substitute.
  void AppLovinRewardedAds();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  zv::Routine SetTime();
  void NothingReady(AppLovinAdsManager& m);
  [[nodiscard]] zv::Ref<AppLovinAdsManager> Manager();

  static zv::Ref<AddsCalling> instance_;
  bool enabledOnce_ = false;
};

}  // namespace game
