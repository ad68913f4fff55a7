/*
 * Ties the in-house banners to the life of a panel: enabling it hides both, and disabling it asks
 * the façade for one.
 */
#include "ads/HideBanner.h"

#include "ads/AddsCalling.h"
#include "ads/IH_AdsManager.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

void HideBanner::OnEnable() {
  IH_AdsManager::Hide(&IH_AdsManager::TopBanner);
  IH_AdsManager::Hide(&IH_AdsManager::SmartBanner);
}

void HideBanner::OnDisable() {
  // An exception is logged here, so it does not spread into the closing of the panel.
  try {
    if (zv::Ref<AddsCalling> ads = AddsCalling::Instance()) ads->ShowBanner();
  } catch (const std::exception& e) {
    zv::log::Warning(std::string("Banner panel: ") + e.what());
  }
}

ZV_REGISTER_COMPONENT(HideBanner, "HideBanner");

}  // namespace game
