/*
 * Drives the ad test panel: each button press flips a setting, repaints its button where it has
 * one and passes the change to the component or static id concerned. The banner type and the
 * app-open switch are kept in preferences and read back in Start, while the other toggles live in
 * this component's fields. Absent policy, manager or store handler objects are skipped, so the
 * panel also works in a scene without them.
 */
#include "ads/AdsTestPanel.h"

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/AppstoreHandler.h"
#include "ads/IH_AdsManager.h"
#include "platform/reflect/Registration.h"
#include "platform/services/PlatformSettings.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

namespace {

const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};

// Colours a toggle button by its state; a button without an image stays as it is.
void Paint(const zv::Ref<zv::Button>& button, bool on) {
  // Panels may leave buttons unassigned, so a missing one is skipped and the toggle itself still
  // takes effect.
  if (!button) return;
  if (auto* image = button->gameObject()->GetComponent<zv::Image>()) {
    image->color = on ? kGreen : kRed;
  }
}

void SetBanner(BannerType type) {
  if (zv::Ref<Adds> adds = Adds::Instance()) adds->Banner = type;
}

}  // namespace

// Restores the two stored settings. The banner check also pushes the stored type into the ad
// policy, so starting the panel can change which banner is shown later. Buttons of the other
// toggles keep their authored colours until first pressed.
void AdsTestPanel::Start() {
  CheckAOstatus();
  CheckBannerStatus();
}

// The preference is inverted: 1 means the app-open ad is switched off, so the button is green for
// any other value.
void AdsTestPanel::CheckAOstatus() {
  Paint(AppOpenButton, zv::Prefs::GetInt("ToggleAO") != 1);
}

// Paints the three banner buttons as a radio group and applies the choice. A stored 2 turns
// ShowSmartBanner green and the other two red, and sets the policy to SmartBanner.
void AdsTestPanel::CheckBannerStatus() {
  const int banner = zv::Prefs::GetInt("Banner");
  // Leaves colours and policy untouched for an unknown value, and keeps the index into kTypes
  // within its three entries.
  if (banner < 0 || banner > 2) return;
  Paint(DisableBanner, banner == 0);
  Paint(ShowTopBanner, banner == 1);
  Paint(ShowSmartBanner, banner == 2);
  static constexpr BannerType kTypes[] = {BannerType::None, BannerType::TopBanner,
                                          BannerType::SmartBanner};
  SetBanner(kTypes[banner]);
}

// The value is stored first because CheckBannerStatus works from the preference, not from an
// argument. An `i` outside 0 to 2 is stored too, but changes nothing on screen.
void AdsTestPanel::ToggleBanner(int i) {
  zv::Prefs::SetInt("Banner", i);
  CheckBannerStatus();
}

void AdsTestPanel::ToggleAppOpenID() {
  // `wasOn` is the state of the stored flag, not of the ad. A stored 1 becomes 0 and paints green,
  // and a stored 0 becomes 1 and paints red, which agrees with CheckAOstatus.
  const bool wasOn = zv::Prefs::GetInt("ToggleAO") != 0;
  zv::Prefs::SetInt("ToggleAO", wasOn ? 0 : 1);
  Paint(AppOpenButton, wasOn);
}

// Flips the remembered state rather than asking the object, so the field has to start out matching
// the object's real active state.
void AdsTestPanel::ToggleNativeAdsController() {
  NativeAdsControllerState = !NativeAdsControllerState;
  if (NativeAdsController) NativeAdsController->SetActive(NativeAdsControllerState);
}

// The state flips even without a manager, and is not handed over if one appears later.
void AdsTestPanel::ToggleAdmobLogger() {
  AdmobLoggerState = !AdmobLoggerState;
  if (zv::Ref<AppLovinAdsManager> m = AppLovinAdsManager::Instance())
    m->ShowDebug = AdmobLoggerState;
}

void AdsTestPanel::ToggleBannerID() {
  BannerState = !BannerState;
  Paint(BannerButton, BannerState);
}

void AdsTestPanel::ToggleNativeBannerID() {
  NativeState = !NativeState;
  Paint(NativeButton, NativeState);
}

void AdsTestPanel::ToggleInterstitialID() {
  InterstitialState = !InterstitialState;
  Paint(InterstitialButton, InterstitialState);
  // This writes the static id shared by every reader of AddIds, so the change reaches beyond this
  // panel.
  AddIds::AppLovinInterstitialId =
      InterstitialState ? zv::PlatformSettings::Current().ads.testInterstitialId : "";
}

void AdsTestPanel::ToggleRewardedID() {
  RewardedState = !RewardedState;
  Paint(RewardedButton, RewardedState);
  AddIds::AppLovinRVId = RewardedState ? zv::PlatformSettings::Current().ads.testRewardedId : "";
}

// Goes straight to the registry instead of through AddsCalling, so the banner shows whatever type
// the policy holds.
void AdsTestPanel::ShowInhouse() {
  IH_AdsManager::Show(&IH_AdsManager::SmartBanner);
}

void AdsTestPanel::RateUs() {
  if (zv::Ref<AppstoreHandler> store = AppstoreHandler::Instance()) {
    store->openAppInStore(zv::PlatformSettings::Current().ads.testStoreAppId);
  }
}

ZV_REGISTER_COMPONENT(
    AdsTestPanel, "AdsTestPanel", field("NativeAdsController", &Self::NativeAdsController),
    field("NativeAdsControllerState", &Self::NativeAdsControllerState),
    field("AdmobLoggerState", &Self::AdmobLoggerState), field("BannerState", &Self::BannerState),
    field("InterstitialState", &Self::InterstitialState),
    field("RewardedState", &Self::RewardedState), field("NativeState", &Self::NativeState),
    field("AppOpenButton", &Self::AppOpenButton), field("BannerButton", &Self::BannerButton),
    field("InterstitialButton", &Self::InterstitialButton),
    field("RewardedButton", &Self::RewardedButton), field("NativeButton", &Self::NativeButton),
    field("ShowTopBanner", &Self::ShowTopBanner), field("ShowSmartBanner", &Self::ShowSmartBanner),
    field("DisableBanner", &Self::DisableBanner), operation("CheckAOstatus", &Self::CheckAOstatus),
    operation("CheckBannerStatus", &Self::CheckBannerStatus),
    operation("ToggleBanner", &Self::ToggleBanner),
    operation("ToggleAppOpenID", &Self::ToggleAppOpenID),
    operation("ToggleNativeAdsController", &Self::ToggleNativeAdsController),
    operation("ToggleAdmobLogger", &Self::ToggleAdmobLogger),
    operation("ToggleBannerID", &Self::ToggleBannerID),
    operation("ToggleNativeBannerID", &Self::ToggleNativeBannerID),
    operation("ToggleInterstitialID", &Self::ToggleInterstitialID),
    operation("ToggleRewardedID", &Self::ToggleRewardedID),
    operation("ShowInhouse", &Self::ShowInhouse), operation("RateUs", &Self::RateUs));

}  // namespace game
