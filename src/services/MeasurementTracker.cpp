/*
 * Builds measurement hits as query strings and sends each with a GET request in its own routine.
 * LogScreen and LogEvent build the query, Send puts the endpoint and "/collect" before it, and
 * Process awaits the request. The fields must be filled before a hit is logged: their values are
 * copied into the text, so later changes do not reach it.
 */
#include "services/MeasurementTracker.h"

#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/SystemServices.h"
#include "platform/storage/Prefs.h"

namespace game {

using zv::Url;

// The fixed parameters are part of the hit layout the measurement service expects, as they are.
std::string MeasurementTracker::ScreenViewQuery(const std::string& title) const {
  // Free texts and the client id are escaped; the other fields go in as they are, so they must
  // hold no characters special to a query.
  return "?v=1&ul=6en-us&t=appview&sr=" + screenRes + "&an=" + Url::EscapeQuery(appName) +
         "&a=448166238&tid=" + propertyID + "&aid=" + bundleID +
         "&cid=" + Url::EscapeQuery(clientID) + "&_u=.sB&av=" + appVersion +
         "&_v=ma1b3&cd=" + Url::EscapeQuery(title) + "&qt=2500&z=185";
}

std::string MeasurementTracker::EventQuery(const std::string& titleCat,
                                           const std::string& titleAction) const {
  // The category travels in ec and the action in ea, where a screen view has its title in cd.
  return "?v=1&ul=en-us&t=event&sr=" + screenRes + "&an=" + Url::EscapeQuery(appName) +
         "&a=448166238&tid=" + propertyID + "&aid=" + bundleID +
         "&cid=" + Url::EscapeQuery(clientID) + "&_u=.sB&av=" + appVersion +
         "&_v=ma1b3&ec=" + Url::EscapeQuery(titleCat) + "&ea=" + Url::EscapeQuery(titleAction) +
         "&qt=2500&z=185";
}

void MeasurementTracker::LogScreen(const std::string& title) {
  Send(ScreenViewQuery(title));
}

void MeasurementTracker::LogEvent(const std::string& titleCat, const std::string& titleAction) {
  Send(EventQuery(titleCat, titleAction));
}

void MeasurementTracker::Send(const std::string& query) {
  StartRoutine(Process(zv::PlatformSettings::Current().measurement.endpoint + "/collect" + query));
}

// Taken by value so the coroutine owns the text; the temporary that Send passes does not last
// until the request completes.
zv::Routine MeasurementTracker::Process(std::string url) {
  auto request = zv::HttpClient::Of(world()).Get(url);
  co_await request->Completion();
}

void MeasurementTracker::FillScreenAndClient() {
  const auto [width, height] = zv::SystemServices::ScreenSize();
  screenRes = std::to_string(width) + "x" + std::to_string(height);
  clientID = zv::SystemServices::DeviceId();
}

bool MeasurementTracker::AmazonAds() {
  return zv::Prefs::GetInt("AmazonAds") == 1;
}

}  // namespace game
