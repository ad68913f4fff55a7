#pragma once
// The common shape of the measurement-protocol trackers: the hit fields, the screen-view and event
// hits, and the routine that sends one. Each store's tracker is a subclass that decides how its
// fields are filled when it is first enabled.

#include <string>

#include "platform/engine/Behaviour.h"

namespace game {

class MeasurementTracker : public zv::Behaviour {
 public:
  static constexpr const char* kPlaceholderProperty = "00-00000000-0";

  std::string propertyID;
  std::string bundleID;
  std::string appName;
  std::string appVersion;
  std::string screenRes;
  std::string clientID;

  // Sends a screen-view hit titled `title`.
  void LogScreen(const std::string& title);
  // Sends an event hit.
  void LogEvent(const std::string& titleCat, const std::string& titleAction);

  // The query of each hit, from "?v=1" to the end.
  [[nodiscard]] std::string ScreenViewQuery(const std::string& title) const;
  [[nodiscard]] std::string EventQuery(const std::string& titleCat,
                                       const std::string& titleAction) const;

 protected:
  // The screen size ("1280x720") and the device id, as every tracker fills them.
  void FillScreenAndClient();
  [[nodiscard]] static bool AmazonAds();

 private:
  // Sends the hit, waits for its completion and lets it go; the reply is not read.
  zv::Routine Process(std::string url);
  void Send(const std::string& query);
};

}  // namespace game

// The registered fields and operations every tracker shares.
#define GAME_MEASUREMENT_TRACKER_MEMBERS(T)                               \
  field("propertyID", &T::propertyID), field("bundleID", &T::bundleID),   \
      field("appName", &T::appName), field("appVersion", &T::appVersion), \
      field("screenRes", &T::screenRes), field("clientID", &T::clientID), \
      operation("LogScreen", &T::LogScreen)
