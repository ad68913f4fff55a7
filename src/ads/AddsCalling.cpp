/*
 * Routes each ad request to a network ad or an in-house view and reports fallbacks to the
 * measurement tracker. Interstitial requests pass the pacing in ShowAds, or skip it through
 * ShowInAppsAdds, and then run a waterfall that tries one network format, then the other, then the
 * in-house substitute. The pacing state lives in the preferences Show_Ads and LessAds, which the
 * Adds start-up routine also writes. A missing manager, policy or view throws to the caller, while
 * tracker failures end in the log.
 */
#include "ads/AddsCalling.h"

#include <stdexcept>

#include "ads/Adds.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/CrossPromoController.h"
#include "ads/IH_AdsManager.h"
#include "core/InstanceLookup.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/reflect/Registration.h"
#include "platform/services/SystemServices.h"
#include "platform/storage/Prefs.h"
#include "services/GoogleAnalytics.h"

namespace game {

zv::Ref<AddsCalling> AddsCalling::instance_;

namespace {

// One of the registry's views; a missing registry or slot is the scene's fault and fails the
// caller's wrapper.
CrossPromoController& View(zv::Ref<CrossPromoController> IH_AdsManager::*slot) {
  // The slot is a pointer to member, so callers pick a view by naming its field. The registry is
  // looked up on each call and no view is kept here.
  zv::Ref<IH_AdsManager> registry = IH_AdsManager::Instance();
  if (!registry) throw std::runtime_error("no in-house ad registry");
  zv::Ref<CrossPromoController> view = (*registry).*slot;
  if (!view) throw std::runtime_error("the in-house ad registry lacks a view");
  return *view;
}

BannerType PolicyBanner() {
  zv::Ref<Adds> adds = Adds::Instance();
  if (!adds) throw std::runtime_error("no ad policy");
  return adds->Banner;
}

}  // namespace

void AddsCalling::Awake() {
  StoreIfNone(instance_, this);
}

// Only the first enable takes the manager, so switching the object off and on leaves the field
// alone. A null result is accepted here because Manager() looks again when an ad is requested.
void AddsCalling::OnEnable() {
  if (enabledOnce_) return;
  enabledOnce_ = true;
  manager = AppLovinAdsManager::Instance();
}

zv::Ref<AppLovinAdsManager> AddsCalling::Manager() {
  // The manager may sit after the façade on their object, so it may not have stored itself yet
  // when the façade was first enabled.
  if (!manager) manager = AppLovinAdsManager::Instance();
  if (!manager) throw std::runtime_error("no ad-network manager");
  return manager;
}

// The first request with Show_Ads at 0 only arms the policy and shows nothing. Under P50, starting
// with both preferences at 0, call 1 arms, call 2 shows and sets LessAds to 1, call 3 resets it to
// 0 and is skipped, and call 4 shows again. P100 neither reads nor writes LessAds.
void AddsCalling::ShowAds() {
  if (zv::Prefs::GetInt("Show_Ads") == 0) {
    zv::Prefs::SetInt("Show_Ads", 1);
    return;
  }
  zv::Ref<Adds> adds = Adds::Instance();
  if (!adds) throw std::runtime_error("no ad policy");
  const bool half = adds->Ads == AdsPercentage::P50;
  if (half && zv::Prefs::GetInt("LessAds") == 1) {
    zv::Prefs::SetInt("LessAds", 0);
    return;
  }
  AppLovinAds();
  // Written after the waterfall, so a request that throws does not use up the turn. An in-house
  // substitute counts as a shown ad.
  if (half) zv::Prefs::SetInt("LessAds", 1);
}

void AddsCalling::ShowInAppsAdds() {
  AppLovinAds();
}

void AddsCalling::ShowRewardedAds() {
  AppLovinRewardedAds();
}

// Does not check Show_Ads, so a banner can appear before the policy is armed. With None the
// in-house registry is never touched and may be absent, but the policy itself must exist.
void AddsCalling::ShowBanner() {
  switch (PolicyBanner()) {
    case BannerType::TopBanner:
      View(&IH_AdsManager::TopBanner).ShowAd();
      break;
    case BannerType::SmartBanner:
      View(&IH_AdsManager::SmartBanner).ShowAd();
      break;
    case BannerType::None:
      break;
  }
}

void AddsCalling::ShowNativeAd() {
  View(&IH_AdsManager::Native).ShowAd();
}

void AddsCalling::ShowAppOpenAd() {
  if (zv::Prefs::GetInt("Show_Ads") == 1) View(&IH_AdsManager::Big).ShowAd();
}

void AddsCalling::ShowRating() {
  StartRoutine(SetTime());
  zv::SystemServices::OpenUrl(CrossPromoController::StoreLink(zv::SystemServices::PackageId()));
  GoogleAnalytic("RU");
}

// A scale below 1 is raised for the wait and then restored: a game paused at 0 runs at 1 for half
// a second and returns to 0. The wait counts real seconds, so its length does not depend on the
// scale.
zv::Routine AddsCalling::SetTime() {
  const float remembered = zv::Time::timeScale();
  if (remembered < 1) zv::Time::SetTimeScale(1);
  co_await zv::RealSeconds(kRatingRealSeconds);
  zv::Time::SetTimeScale(remembered);
}

void AddsCalling::MoreGames() {
  zv::SystemServices::OpenUrl(CrossPromoController::StoreLink(zv::SystemServices::PackageId()));
}

void AddsCalling::RateAtAppstore() {
  GoogleAnalytic("RateatAppStore");
}

void AddsCalling::RateHere() {
  GoogleAnalytic("RateHere");
}

bool AddsCalling::CanShowAd() const {
  return zv::Prefs::GetInt("Show_Ads") != 0;
}

// A missing tracker is thrown inside the try, so it ends in the same log line as a failure in
// LogScreen and callers carry on either way.
void AddsCalling::GoogleAnalytic(const std::string& str) {
  try {
    zv::Ref<GoogleAnalytics> tracker = GoogleAnalytics::Instance();
    if (!tracker) throw std::runtime_error("no measurement tracker");
    tracker->LogScreen(str);
  } catch (const std::exception& e) {
    zv::log::Error(std::string("Analytics Error: ") + e.what());
  }
}

// Asks the network to load again so that a later request may find an ad. No network ad was shown,
// so canShowAppOpen, cleared by both waterfalls, is set back to true.
void AddsCalling::NothingReady(AppLovinAdsManager& m) {
  m.LoadAds();
  View(&IH_AdsManager::InHouseAd).ShowAd();
  m.canShowAppOpen = true;
  GoogleAnalytic("All_Ads_Failed");
}

// canShowAppOpen is cleared before anything is shown and stays false on the paths that show a
// network ad. The "Failed" event means that the first choice was not ready, even though a rewarded
// ad was shown in its place.
void AddsCalling::AppLovinAds() {
  zv::Ref<AppLovinAdsManager> m = Manager();
  m->canShowAppOpen = false;
  if (m->isInterstitialLoaded()) {
    m->ShowInterstitial();
  } else if (m->isRewardedLoaded()) {
    m->ShowRewardedAd();
    GoogleAnalytic("AppLovinIntAds_Failed");
  } else {
    NothingReady(*m);
  }
}

// Mirrors AppLovinAds with the order of the two formats swapped, so an interstitial may answer a
// request for a rewarded ad.
void AddsCalling::AppLovinRewardedAds() {
  zv::Ref<AppLovinAdsManager> m = Manager();
  m->canShowAppOpen = false;
  if (m->isRewardedLoaded()) {
    m->ShowRewardedAd();
  } else if (m->isInterstitialLoaded()) {
    m->ShowInterstitial();
    GoogleAnalytic("AppLovinRVAds_Failed");
  } else {
    NothingReady(*m);
  }
}

ZV_REGISTER_COMPONENT(AddsCalling, "AddsCalling", field("manager", &AddsCalling::manager),
                      operation("ShowAds", &AddsCalling::ShowAds),
                      operation("ShowInAppsAdds", &AddsCalling::ShowInAppsAdds),
                      operation("ShowRewardedAds", &AddsCalling::ShowRewardedAds),
                      operation("ShowBanner", &AddsCalling::ShowBanner),
                      operation("ShowNativeAd", &AddsCalling::ShowNativeAd),
                      operation("ShowAppOpenAd", &AddsCalling::ShowAppOpenAd),
                      operation("ShowRating", &AddsCalling::ShowRating),
                      operation("MoreGames", &AddsCalling::MoreGames),
                      operation("RateAtAppstore", &AddsCalling::RateAtAppstore),
                      operation("RateHere", &AddsCalling::RateHere),
                      operation("GoogleAnalytic", &AddsCalling::GoogleAnalytic),
                      operation("AppLovinAds", &AddsCalling::AppLovinAds),
                      operation("AppLovinRewardedAds", &AddsCalling::AppLovinRewardedAds));

}  // namespace game
