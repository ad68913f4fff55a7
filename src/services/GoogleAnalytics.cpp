/*
 * Fills the tracker's hit fields from the AddIds constants at Start, once Awake has claimed the
 * shared instance.
 */
#include "services/GoogleAnalytics.h"

#include "ads/AddIds.h"
#include "core/InstanceLookup.h"
#include "platform/reflect/Registration.h"

namespace game {

zv::Ref<GoogleAnalytics> GoogleAnalytics::instance_;

void GoogleAnalytics::Awake() {
  StoreIfNone(instance_, this);
}

void GoogleAnalytics::Start() {
  // In the Amazon variant both fields keep the values they already had.
  if (!AmazonAds()) {
    propertyID = AddIds::propertyID;
    appVersion = std::to_string(AddIds::Bundle);
  }
  bundleID = AddIds::Package;
  appName = AddIds::AppName;
  FillScreenAndClient();
}

ZV_REGISTER_COMPONENT(GoogleAnalytics, "GoogleAnalytics",
                      GAME_MEASUREMENT_TRACKER_MEMBERS(GoogleAnalytics));

}  // namespace game
