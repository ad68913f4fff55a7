#include "ads/TimelineAdsController.h"

#include "ads/Adds.h"
#include "ads/IH_AdsManager.h"
#include "platform/reflect/Registration.h"

namespace game {

namespace {

bool NoBanner() {
  zv::Ref<Adds> adds = Adds::Instance();
  return adds && adds->Banner == BannerType::None;
}

}  // namespace

void TimelineAdsController::OnEnable() {
  if (NoBanner()) IH_AdsManager::Show(&IH_AdsManager::SmartBanner);
}

void TimelineAdsController::OnDisable() {
  if (NoBanner()) IH_AdsManager::Hide(&IH_AdsManager::SmartBanner);
}

ZV_REGISTER_COMPONENT(TimelineAdsController, "TimelineAdsController");

}  // namespace game
