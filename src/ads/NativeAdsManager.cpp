/*
 * Polls each frame for a window that is active in its slot while the matching flag is set, and
 * hides it. A hide clears its own flag, so it happens once per arming, and ClearLater clears both
 * when the wait ends. Awake offers this object as the shared instance that NativeAdsController
 * arms.
 */
#include "ads/NativeAdsManager.h"

#include "ads/Adds.h"
#include "ads/CrossPromoController.h"
#include "ads/IH_AdsManager.h"
#include "core/InstanceLookup.h"
#include "platform/reflect/Registration.h"

namespace game {

zv::Ref<NativeAdsManager> NativeAdsManager::instance_;

namespace {

bool WindowShows(IH_AdsManager::Slot slot) {
  CrossPromoController* view = IH_AdsManager::ViewIn(slot);
  return view && view->PromoWindow && view->PromoWindow->activeInHierarchy();
}

}  // namespace

void NativeAdsManager::Awake() {
  StoreIfNone(instance_, this);
}

void NativeAdsManager::Update() {
  if (CheckBanner && Adds::NoBanner() && WindowShows(&IH_AdsManager::SmartBanner)) {
    IH_AdsManager::Hide(&IH_AdsManager::SmartBanner);
    CheckBanner = false;
  }
  if (CheckNative && WindowShows(&IH_AdsManager::Native)) {
    IH_AdsManager::Hide(&IH_AdsManager::Native);
    CheckNative = false;
  }
}

void NativeAdsManager::Reset() {
  // The earlier wait must stop first: with closes at 0 s and 3 s it would clear the flags at 5 s
  // instead of 8 s.
  StopRoutine(reset_);
  reset_ = StartRoutine(ClearLater());
}

zv::Routine NativeAdsManager::ClearLater() {
  co_await zv::RealSeconds(kGuardSeconds);
  CheckBanner = false;
  CheckNative = false;
}

ZV_REGISTER_COMPONENT(NativeAdsManager, "NativeAdsManager",
                      field("CheckBanner", &NativeAdsManager::CheckBanner),
                      field("CheckNative", &NativeAdsManager::CheckNative),
                      operation("Reset", &NativeAdsManager::Reset));

}  // namespace game
