#pragma once
// The identifiers the advertising and service components read: ad-unit ids, the mediation app id,
// the measurement property id and the product's name, package and version. Filled from the
// service settings before any scene component runs; the ads test panel may swap the two ad-unit
// ids at run time.

#include <string>

namespace zv {
struct PlatformSettings;
}

namespace game {

struct AddIds {
  static std::string AppLovinInterstitialId;  // 16 lowercase hexadecimal digits
  static std::string AppLovinRVId;            // 16 lowercase hexadecimal digits
  static std::string AdmobAppId;              // "ca-app-pub-" 16 digits "~" 10 digits
  static std::string propertyID;              // "UA-" 9 digits "-" 2 digits
  static std::string AppName;
  static std::string Package;
  static std::string Version;
  static int Bundle;
  static std::string AppleAppID;  // empty

  // Takes every value from the service settings.
  static void Fill(const zv::PlatformSettings& settings);
};

}  // namespace game
