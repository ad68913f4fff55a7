/*
 * Starts out with its preset property and, after the delay set in Start, gives it up for the
 * placeholder where the Amazon setting is on.
 */
#include "services/GoogleAnalytics_Android.h"

#include "core/InstanceLookup.h"
#include "platform/reflect/Registration.h"

namespace game {

zv::Ref<GoogleAnalytics_Android> GoogleAnalytics_Android::instance_;

void GoogleAnalytics_Android::Awake() {
  StoreIfNone(instance_, this);
}

void GoogleAnalytics_Android::Start() {
  FillScreenAndClient();
  Invoke("ApplySettings", 3);
}

void GoogleAnalytics_Android::ApplySettings() {
  // The reverse of the test in GoogleAnalytics_Amazon: here 1 selects the placeholder and any
  // other value keeps propertyID.
  if (AmazonAds()) propertyID = kPlaceholderProperty;
}

ZV_REGISTER_COMPONENT(GoogleAnalytics_Android, "GoogleAnalytics_Android",
                      GAME_MEASUREMENT_TRACKER_MEMBERS(GoogleAnalytics_Android),
                      operation("ApplySettings", &GoogleAnalytics_Android::ApplySettings));

}  // namespace game
