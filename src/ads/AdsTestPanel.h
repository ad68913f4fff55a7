#pragma once
// The developer panel for trying the ad set-up: the in-house banner type, the native-ad panel, the
// network manager's log output, test ad-unit ids and an in-house banner on demand. Each toggle
// colours its button green (on) or red (off).

#include <string>

#include "platform/engine/Behaviour.h"

namespace zv {
class Button;
}

namespace game {

class AdsTestPanel : public zv::Behaviour {
 public:
  zv::Ref<zv::GameObject> NativeAdsController;
  bool NativeAdsControllerState = false;
  bool AdmobLoggerState = false;
  bool BannerState = false;
  bool InterstitialState = false;
  bool RewardedState = false;
  bool NativeState = false;
  zv::Ref<zv::Button> AppOpenButton;
  zv::Ref<zv::Button> BannerButton;
  zv::Ref<zv::Button> InterstitialButton;
  zv::Ref<zv::Button> RewardedButton;
  zv::Ref<zv::Button> NativeButton;
  zv::Ref<zv::Button> ShowTopBanner;
  zv::Ref<zv::Button> ShowSmartBanner;
  zv::Ref<zv::Button> DisableBanner;

  void CheckAOstatus();
  void CheckBannerStatus();
  void ToggleBanner(int i);
  void ToggleAppOpenID();
  void ToggleNativeAdsController();
  void ToggleAdmobLogger();
  void ToggleBannerID();
  void ToggleNativeBannerID();
  void ToggleInterstitialID();
  void ToggleRewardedID();
  void ShowInhouse();
  void RateUs();

 protected:
  void Start() override;
};

}  // namespace game
