/*
 * Swaps the ads on screen as a panel opens and closes, and sets the flags by which
 * NativeAdsManager hides views that come up late. Opening clears both flags and asks for the
 * native ad; closing sets them, asks for the banner, hides the panel's own views and starts the
 * wait that ends the guard. A missing manager or AddsCalling instance skips just its own steps.
 */
#include "ads/NativeAdsController.h"

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/IH_AdsManager.h"
#include "ads/NativeAdsManager.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

namespace {

// The placements run at enable and disable moments, with no caller to catch a failure.
template <class Fn>
void Safely(Fn fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    zv::log::Warning(std::string("Native ad panel: ") + e.what());
  }
}

}  // namespace

void NativeAdsController::OnEnable() {
  // Cleared before the ad is requested, because a manager still armed by a recent close would hide
  // the native view as it appears.
  if (zv::Ref<NativeAdsManager> guard = NativeAdsManager::Instance()) {
    guard->CheckBanner = false;
    guard->CheckNative = false;
  }
  Safely([] {
    if (zv::Ref<AddsCalling> ads = AddsCalling::Instance()) ads->ShowNativeAd();
  });
  if (Adds::NoBanner()) {
    IH_AdsManager::Show(&IH_AdsManager::SmartBanner);
    IH_AdsManager::Hide(&IH_AdsManager::TopBanner);
  }
}

void NativeAdsController::OnDisable() {
  zv::Ref<NativeAdsManager> guard = NativeAdsManager::Instance();
  if (guard) {
    guard->CheckBanner = true;
    guard->CheckNative = true;
  }
  Safely([] {
    if (zv::Ref<AddsCalling> ads = AddsCalling::Instance()) ads->ShowBanner();
  });
  IH_AdsManager::Hide(&IH_AdsManager::Native);
  if (Adds::NoBanner()) IH_AdsManager::Hide(&IH_AdsManager::SmartBanner);
  if (guard) guard->Reset();
}

ZV_REGISTER_COMPONENT(NativeAdsController, "NativeAdsController");

}  // namespace game
