/*
 * Fills screen size and client id at once and swaps the property for the placeholder three seconds
 * later, without consulting the Amazon setting.
 */
#include "services/GoogleAnalytics_iOS.h"

#include "core/InstanceLookup.h"
#include "platform/reflect/Registration.h"

namespace game {

zv::Ref<GoogleAnalytics_iOS> GoogleAnalytics_iOS::instance_;

void GoogleAnalytics_iOS::Awake() {
  StoreIfNone(instance_, this);
}

void GoogleAnalytics_iOS::Start() {
  FillScreenAndClient();
  Invoke("ApplySettings", 3);
}

void GoogleAnalytics_iOS::ApplySettings() {
  // Overwrites whatever the registered propertyID field held; running it again changes nothing.
  propertyID = kPlaceholderProperty;
}

ZV_REGISTER_COMPONENT(GoogleAnalytics_iOS, "GoogleAnalytics_iOS",
                      GAME_MEASUREMENT_TRACKER_MEMBERS(GoogleAnalytics_iOS),
                      operation("ApplySettings", &GoogleAnalytics_iOS::ApplySettings));

}  // namespace game
