/*
 * Holds the process-wide ad and product identifiers and copies them from the service settings in
 * one call. Until Fill runs the strings are empty and Bundle is 0, so it must come before any
 * reader.
 */
#include "ads/AddIds.h"

#include "platform/reflect/Registration.h"
#include "platform/services/PlatformSettings.h"

namespace game {

std::string AddIds::AppLovinInterstitialId;
std::string AddIds::AppLovinRVId;
std::string AddIds::AdmobAppId;
std::string AddIds::propertyID;
std::string AddIds::AppName;
std::string AddIds::Package;
std::string AddIds::Version;
int AddIds::Bundle = 0;
std::string AddIds::AppleAppID;

// Overwrites every member, so calling it again also drops ad-unit ids that the test panel has
// swapped in.
void AddIds::Fill(const zv::PlatformSettings& settings) {
  AppLovinInterstitialId = settings.ads.interstitialId;
  AppLovinRVId = settings.ads.rewardedId;
  AdmobAppId = settings.ads.admobAppId;
  propertyID = settings.measurement.propertyId;
  AppName = settings.product.name;
  Package = settings.product.package;
  Version = settings.product.version;
  Bundle = settings.product.bundle;
  // The settings are not consulted for this one; clearing it keeps a repeated Fill from leaving an
  // older value.
  AppleAppID.clear();
}

ZV_REGISTER_STATIC("AddIds.AppLovinInterstitialId", &AddIds::AppLovinInterstitialId);
ZV_REGISTER_STATIC("AddIds.AppLovinRVId", &AddIds::AppLovinRVId);
ZV_REGISTER_STATIC("AddIds.AdmobAppId", &AddIds::AdmobAppId);
ZV_REGISTER_STATIC("AddIds.propertyID", &AddIds::propertyID);
ZV_REGISTER_STATIC("AddIds.AppName", &AddIds::AppName);
ZV_REGISTER_STATIC("AddIds.Package", &AddIds::Package);
ZV_REGISTER_STATIC("AddIds.Version", &AddIds::Version);
ZV_REGISTER_STATIC("AddIds.Bundle", &AddIds::Bundle);
ZV_REGISTER_STATIC("AddIds.AppleAppID", &AddIds::AppleAppID);

}  // namespace game
