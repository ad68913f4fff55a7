/*
 * Keeps a full-screen ad of both kinds ready and lets in-house views stand in for the network's
 * banner and rectangle. The first enable copies the ad ids, registers a callback and starts the
 * network; that callback subscribes the events and requests the first ads. Closing an ad, or
 * failing to display one, leads through LoadAds to Reload, which refills what is missing. Banner
 * and rectangle are created when asked for, and their load events decide whether the in-house view
 * is hidden or shown. canShowAppOpen links the paths: a displayed ad clears it, Reload sets it and
 * the focus handler reads it.
 */
#include "ads/AppLovinAdsManager.h"

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/IH_AdsManager.h"
#include "core/InstanceLookup.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/PlatformSettings.h"

namespace game {

using zv::AdEvent;
using zv::AdEventArgs;
using zv::AdFormat;

zv::Ref<AppLovinAdsManager> AppLovinAdsManager::instance_;

template <class Fn>
auto AppLovinAdsManager::Guarded(Fn fn) {
  // The closure owns a copy of fn, since events arrive long after the subscribing method has
  // returned. Handlers receive the manager as a parameter instead of capturing it, so the test
  // below covers whatever they do with it.
  return [self = zv::Ref<AppLovinAdsManager>(this), fn](const AdEventArgs& args) {
    if (self) fn(*self, args);
  };
}

void AppLovinAdsManager::Awake() {
  StoreIfNone(instance_, this);
}

void AppLovinAdsManager::OnEnable() {
  // Enabling can happen many times. Without this flag each further one would register the
  // initialisation callback and start the network again.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  GetIds();
  Init();
}

zv::AdNetwork& AppLovinAdsManager::Network() const {
  return zv::AdNetwork::Of(world());
}

// Overwrites whatever the scene stored in these two ids. The banner and rectangle ids are not
// touched and keep their scene values.
void AppLovinAdsManager::GetIds() {
  adUnitId = AddIds::AppLovinInterstitialId;
  RewardedadUnitId = AddIds::AppLovinRVId;
}

void AppLovinAdsManager::Init() {
  zv::AdNetwork& network = Network();
  // Registered before Initialize is called, so that a completion reported at once is not missed.
  // Subscribing and loading wait for this callback.
  network.OnInitialized([self = zv::Ref<AppLovinAdsManager>(this)] {
    if (!self) return;
    self->InitializeInterstitialAds();
    self->InitializeRewardedAds();
  });
  network.SetSdkKey(zv::PlatformSettings::Current().ads.sdkKey);
  network.Initialize();
  Logger("Initializing");
}

void AppLovinAdsManager::Logger(const std::string& str) {
  if (ShowDebug) zv::log::Info(str);
}

namespace {

void LogError(const AdEventArgs& args) {
  zv::log::Info(args.error.ToString());
}
void Nothing(AppLovinAdsManager&, const AdEventArgs&) {}

}  // namespace

// Clearing the flag keeps the return of focus after a network ad from opening the app-open panel
// on top of it. Reload lifts the block: an ad closed at game second 10 allows the panel again from
// about second 11.
void AppLovinAdsManager::OnFullscreenDisplayed(const AdEventArgs&) {
  canShowAppOpen = false;
  IH_AdsManager::Hide(&IH_AdsManager::Big);
}

void AppLovinAdsManager::SubscribeFullscreen(AdFormat f, const char* loaded) {
  zv::AdNetwork& n = Network();
  // The closure keeps only the pointer, so the text must outlive the subscription; both callers
  // pass string literals.
  n.Subscribe(f, AdEvent::Loaded, Guarded([loaded](auto&, auto&) { zv::log::Info(loaded); }));
  n.Subscribe(f, AdEvent::LoadFailed, Guarded([](auto&, auto& a) { LogError(a); }));
  n.Subscribe(f, AdEvent::Displayed,
              Guarded([](AppLovinAdsManager& m, auto& a) { m.OnFullscreenDisplayed(a); }));
  // A failed display is handled like a closed ad: LoadAds refills the stock and later allows the
  // app-open panel again.
  n.Subscribe(f, AdEvent::DisplayFailed,
              Guarded([](AppLovinAdsManager& m, auto&) { m.LoadAds(); }));
  n.Subscribe(f, AdEvent::Clicked, Guarded(Nothing));
  n.Subscribe(f, AdEvent::Hidden, Guarded([](AppLovinAdsManager& m, auto&) { m.LoadAds(); }));
}

void AppLovinAdsManager::InitializeInterstitialAds() {
  SubscribeFullscreen(AdFormat::Interstitial, "Loaded Inter");
  LoadInterstitial();
}

void AppLovinAdsManager::InitializeRewardedAds() {
  SubscribeFullscreen(AdFormat::Rewarded, "Loaded Rewarded");
  zv::AdNetwork& n = Network();
  const AdFormat f = AdFormat::Rewarded;
  // No reward is passed on: a caller that offers one grants it by its own operation.
  n.Subscribe(f, AdEvent::RewardReceived, Guarded(Nothing));
  n.Subscribe(f, AdEvent::RevenuePaid, Guarded(Nothing));
  LoadRewardedAd();
}

bool AppLovinAdsManager::isInterstitialLoaded() const {
  return Network().IsReady(AdFormat::Interstitial, adUnitId);
}

bool AppLovinAdsManager::isRewardedLoaded() const {
  return Network().IsReady(AdFormat::Rewarded, RewardedadUnitId);
}

void AppLovinAdsManager::LoadInterstitial() {
  // A ready ad is kept, so repeated calls send no further request once one is loaded.
  if (!isInterstitialLoaded()) Network().Load(AdFormat::Interstitial, adUnitId);
}

void AppLovinAdsManager::LoadRewardedAd() {
  if (!isRewardedLoaded()) Network().Load(AdFormat::Rewarded, RewardedadUnitId);
}

void AppLovinAdsManager::ShowInterstitial() {
  // With no ad ready the call does nothing, and it does not start a load either.
  if (isInterstitialLoaded()) Network().Show(AdFormat::Interstitial, adUnitId);
}

void AppLovinAdsManager::ShowRewardedAd() {
  if (isRewardedLoaded()) Network().Show(AdFormat::Rewarded, RewardedadUnitId);
}

void AppLovinAdsManager::LoadAds() {
  // Dropping the waiting routine merges bursts of events: calls at game seconds 0 and 0.6 give one
  // reload, at 1.6.
  StopRoutine(LoadingRoutine);
  LoadingRoutine = StartRoutine(Reload());
}

zv::Routine AppLovinAdsManager::Reload() {
  ClearMemory();
  // This wait counts game time, while the in-house fallbacks below wait in real time. The clean-up
  // above has already run by then.
  co_await zv::Seconds(kReloadDelay);
  if (!isInterstitialLoaded()) LoadInterstitial();
  if (!isRewardedLoaded()) LoadRewardedAd();
  // Set once the requests are sent, without waiting for their outcome, so a failed load does not
  // keep the app-open panel blocked.
  canShowAppOpen = true;
}

void AppLovinAdsManager::ClearMemory() {
  if (auto* scenes = world().GetSystem<zv::SceneManager>()) scenes->UnloadUnusedAssets();
}

void AppLovinAdsManager::SubscribeBanner() {
  zv::AdNetwork& n = Network();
  const AdFormat f = AdFormat::Banner;
  n.Subscribe(f, AdEvent::Loaded, Guarded([](auto&, auto&) {
                zv::log::Info("Loaded Banner");
                // The network banner takes over, so whichever in-house banner was standing in for
                // it goes away.
                IH_AdsManager::Hide(&IH_AdsManager::TopBanner);
                IH_AdsManager::Hide(&IH_AdsManager::SmartBanner);
              }));
  n.Subscribe(f, AdEvent::LoadFailed, Guarded([](AppLovinAdsManager& m, auto& a) {
                LogError(a);
                m.StartRoutine(m.ShowInHouseBanner());
              }));
  for (AdEvent e :
       {AdEvent::Clicked, AdEvent::RevenuePaid, AdEvent::Expanded, AdEvent::Collapsed}) {
    n.Subscribe(f, e, Guarded(Nothing));
  }
}

void AppLovinAdsManager::SubscribeMrec() {
  zv::AdNetwork& n = Network();
  const AdFormat f = AdFormat::Mrec;
  n.Subscribe(f, AdEvent::Loaded, Guarded([](AppLovinAdsManager& m, auto&) {
                m.Logger("Loaded MREC");
                IH_AdsManager::Hide(&IH_AdsManager::Native);
              }));
  n.Subscribe(f, AdEvent::LoadFailed, Guarded([](AppLovinAdsManager& m, auto& a) {
                LogError(a);
                // From here NativeStatus reports false even while the in-house native view is up:
                // the flag speaks for the network's rectangle only.
                m.NativeState = false;
                m.StartRoutine(m.ShowInHouseNative());
              }));
  for (AdEvent e :
       {AdEvent::Clicked, AdEvent::RevenuePaid, AdEvent::Expanded, AdEvent::Collapsed}) {
    n.Subscribe(f, e, Guarded(Nothing));
  }
}

void AppLovinAdsManager::ShowBanner() {
  // Clears the network banner and both in-house ones first, so the new banner does not share the
  // screen with an earlier one.
  HideBanner();
  Network().Create(AdFormat::Banner, bannerAdUnitId, zv::AdPosition::TopCenter);
  SubscribeBanner();
  Network().Show(AdFormat::Banner, bannerAdUnitId);
}

void AppLovinAdsManager::HideBanner() {
  Network().Hide(AdFormat::Banner, bannerAdUnitId);
  IH_AdsManager::Hide(&IH_AdsManager::TopBanner);
  IH_AdsManager::Hide(&IH_AdsManager::SmartBanner);
}

void AppLovinAdsManager::ShowNativeBanner() {
  HideNativeBanner();
  Network().Create(AdFormat::Mrec, mrecAdUnitId, zv::AdPosition::CenterLeft);
  SubscribeMrec();
  Network().Show(AdFormat::Mrec, mrecAdUnitId);
  // True from the request on, not from the moment the ad is loaded; a failed load sets it back to
  // false.
  NativeState = true;
}

void AppLovinAdsManager::HideNativeBanner() {
  Network().Hide(AdFormat::Mrec, mrecAdUnitId);
  NativeState = false;
}

void AppLovinAdsManager::OpenDebugger() {
  Network().OpenDebugger();
}

zv::Routine AppLovinAdsManager::ShowInHouseBanner() {
  co_await zv::RealSeconds(kFallbackDelay);
  // The façade is looked up after the wait, so a policy changed during that 0.1 second counts, and
  // a façade that is gone ends the routine. BannerType::None matches neither test below and shows
  // nothing.
  zv::Ref<Adds> adds = Adds::Instance();
  if (!adds) co_return;
  if (adds->Banner == BannerType::TopBanner) IH_AdsManager::Show(&IH_AdsManager::TopBanner);
  if (adds->Banner == BannerType::SmartBanner) IH_AdsManager::Show(&IH_AdsManager::SmartBanner);
}

zv::Routine AppLovinAdsManager::ShowInHouseNative() {
  co_await zv::RealSeconds(kFallbackDelay);
  IH_AdsManager::Show(&IH_AdsManager::Native);
}

void AppLovinAdsManager::OnApplicationFocus(bool hasFocus) {
  // Runs on both losing and regaining focus. On return the old panel is therefore hidden first,
  // and ShowAppOpenAd is asked only if no network ad has blocked it.
  IH_AdsManager::Hide(&IH_AdsManager::Big);
  if (!canShowAppOpen || !hasFocus) return;
  if (zv::Ref<AddsCalling> ads = AddsCalling::Instance()) ads->ShowAppOpenAd();
}

// LoadingRoutine and enabledOnce_ are not registered; they are run-time state and start from their
// in-class values.
ZV_REGISTER_COMPONENT(
    AppLovinAdsManager, "AppLovinAdsManager", field("ShowDebug", &Self::ShowDebug),
    field("canShowAppOpen", &Self::canShowAppOpen), field("bannerAdUnitId", &Self::bannerAdUnitId),
    field("adUnitId", &Self::adUnitId), field("RewardedadUnitId", &Self::RewardedadUnitId),
    field("mrecAdUnitId", &Self::mrecAdUnitId), field("NativeState", &Self::NativeState),
    operation("GetIds", &Self::GetIds), operation("LoadAds", &Self::LoadAds),
    operation("ShowInterstitial", &Self::ShowInterstitial),
    operation("ShowRewardedAd", &Self::ShowRewardedAd), operation("ShowBanner", &Self::ShowBanner),
    operation("HideBanner", &Self::HideBanner),
    operation("ShowNativeBanner", &Self::ShowNativeBanner),
    operation("HideNativeBanner", &Self::HideNativeBanner),
    operation("AppOpenState", &Self::AppOpenState), operation("OpenDebugger", &Self::OpenDebugger),
    operation("ClearMemory", &Self::ClearMemory), operation("Logger", &Self::Logger));

}  // namespace game
