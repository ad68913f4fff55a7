/*
 * Ties the smart banner to the time the object is enabled, and leaves it alone when
 * Adds::NoBanner() is false at that moment.
 */
#include "ads/TimelineAdsController.h"

#include "ads/Adds.h"
#include "ads/IH_AdsManager.h"
#include "platform/reflect/Registration.h"

namespace game {

void TimelineAdsController::OnEnable() {
  if (Adds::NoBanner()) IH_AdsManager::Show(&IH_AdsManager::SmartBanner);
}

void TimelineAdsController::OnDisable() {
  if (Adds::NoBanner()) IH_AdsManager::Hide(&IH_AdsManager::SmartBanner);
}

ZV_REGISTER_COMPONENT(TimelineAdsController, "TimelineAdsController");

}  // namespace game
