#pragma once
// The only component that talks to the ad network: initialises it with the SDK key, keeps one
// interstitial and one rewarded ad loaded, shows them for the ad façade, offers a network banner
// and a medium rectangle and falls back to the in-house views when those fail to load. It also
// hides the full-screen in-house panel when the app loses focus and shows it again, as an
// app-open panel, on return, unless a network ad has just been on screen.

#include <string>

#include "platform/engine/Behaviour.h"

namespace zv {
class AdNetwork;
struct AdEventArgs;
enum class AdFormat;
}  // namespace zv

namespace game {

class AppLovinAdsManager : public zv::Behaviour {
 public:
  static constexpr double kReloadDelay = 1;      // game seconds
  static constexpr double kFallbackDelay = 0.1;  // real seconds

  [[nodiscard]] static zv::Ref<AppLovinAdsManager> Instance() { return instance_; }

  bool ShowDebug = false;
  bool canShowAppOpen = true;
  zv::RoutineHandle LoadingRoutine;
  std::string bannerAdUnitId;
  std::string adUnitId;
  std::string RewardedadUnitId;
  std::string mrecAdUnitId;
  bool NativeState = false;

  void GetIds();
  void Init();
  void Logger(const std::string& str);
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  [[nodiscard]] bool isInterstitialLoaded() const;
  [[nodiscard]] bool isRewardedLoaded() const;
  void LoadInterstitial();
  void LoadRewardedAd();
  void ShowInterstitial();
  void ShowRewardedAd();
  // Reloads both network ads one game second from now; a newer call replaces a waiting one.
  void LoadAds();
  void ShowBanner();
  void HideBanner();
  void ShowNativeBanner();
  void HideNativeBanner();
  [[nodiscard]] bool NativeStatus() const { return NativeState; }
  void AppOpenState(bool status) { canShowAppOpen = status; }
  void OpenDebugger();
  // Lets go of loaded assets nothing uses any more.
  void ClearMemory();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  zv::Routine Reload();
  zv::Routine ShowInHouseBanner();
  zv::Routine ShowInHouseNative();
  void OnFullscreenDisplayed(const zv::AdEventArgs& args);
  // What interstitials and rewarded ads answer alike; `loaded` is the line logged on a fill.
  void SubscribeFullscreen(zv::AdFormat format, const char* loaded);
  void SubscribeBanner();
  void SubscribeMrec();
  [[nodiscard]] zv::AdNetwork& Network() const;
  // Runs `fn` on this manager while it lives (the network outlives scene objects).
  template <class Fn>
  auto Guarded(Fn fn);

  static zv::Ref<AppLovinAdsManager> instance_;
  bool enabledOnce_ = false;
};

}  // namespace game
