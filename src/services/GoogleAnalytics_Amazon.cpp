/*
 * Fills screen size and client id at Start and leaves the choice of property to a delayed
 * ApplySettings; hits sent before it runs carry the earlier property.
 */
#include "services/GoogleAnalytics_Amazon.h"

#include "core/InstanceLookup.h"
#include "platform/reflect/Registration.h"

namespace game {

zv::Ref<GoogleAnalytics_Amazon> GoogleAnalytics_Amazon::instance_;

void GoogleAnalytics_Amazon::Awake() {
  StoreIfNone(instance_, this);
}

void GoogleAnalytics_Amazon::Start() {
  FillScreenAndClient();
  // The method is named by a string, so a rename must change this text and the registration below.
  Invoke("ApplySettings", 3);
}

void GoogleAnalytics_Amazon::ApplySettings() {
  if (!AmazonAds()) propertyID = kPlaceholderProperty;
}

ZV_REGISTER_COMPONENT(GoogleAnalytics_Amazon, "GoogleAnalytics_Amazon",
                      GAME_MEASUREMENT_TRACKER_MEMBERS(GoogleAnalytics_Amazon),
                      operation("ApplySettings", &GoogleAnalytics_Amazon::ApplySettings));

}  // namespace game
