/*
 * Builds the world the ad tests run in and gives them ways to look at the outcome. The constructor
 * puts the platform settings, the ad ids and the data folder in place first, because the objects
 * of the scene read them once they are loaded. Start then loads that scene and runs past the
 * simulated network latency, so a test begins with the first load results already logged. From
 * there tests read state in two ways: whether a view's window object is active, and how many
 * captured log lines match a text.
 */
#include "ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/AddIds.h"
#include "ads/Utils.h"
#include "platform/net/HttpClient.h"
#include "platform/services/PlatformSettings.h"
#include "platform/storage/DataFolder.h"
#include "support/TempContent.h"

namespace game::ads_test {

std::string TinyPng() {
  static const unsigned char kPng[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
      0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
      0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
      0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
      0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  // The length is passed explicitly because the picture contains zero bytes, at which a plain C
  // string would end.
  return {reinterpret_cast<const char*>(kPng), sizeof kPng};
}

namespace {

const char* const kViews[] = {"Big", "Native", "TopBanner", "SmartBanner", "InHouseAd"};

// The scene object is spelled "InHouseAd" but its kind "InhouseAd"; the other names serve as both.
// For those the result points into the argument, so it must be copied before the argument goes
// away, as the JSON value built in Scene does.
const char* KindOf(const std::string& view) {
  return view == "InHouseAd" ? "InhouseAd" : view.c_str();
}

}  // namespace

nlohmann::json AdsFixture::Scene(const AdsSetup& setup) {
  nlohmann::json registry = {{"type", "IH_AdsManager"}};
  nlohmann::json views = nlohmann::json::array();
  for (const char* v : kViews) {
    // The registry field has the same name as the view it refers to, so "Big" becomes a reference
    // to "Views/Big".
    registry[v] = {{"ref", std::string("Views/") + v}};
    views.push_back({{"name", v},
                     {"components",
                      {{{"type", "CrossPromoController"},
                        {"inHouse", KindOf(v)},
                        {"UseOldFile", true},
                        {"PromoWindow", {{"ref", std::string("Views/") + v + "/Window"}}},
                        {"PromoImage", {{"ref", std::string("Views/") + v + "/Window"}}}}}},
                     {"children", {{{"name", "Window"}, {"components", {{{"type", "Image"}}}}}}}});
  }
  return nlohmann::json::array(
      {{{"name", "Ads"},
        {"components",
         {{{"type", "Adds"}, {"Banner", setup.banner}, {"Ads", setup.pacing}},
          {{"type", "AddsCalling"}},
          {{"type", "AppLovinAdsManager"},
           {"bannerAdUnitId", "b6b47f611ba59653"},
           {"mrecAdUnitId", "752d1ea20493d982"}},
          registry,
          {{"type", "NativeAdsManager"}},
          {{"type", "GoogleAnalytics"}}}}},
       {{"name", "Views"}, {"children", views}}});
}

AdsFixture::AdsFixture(const AdsSetup& setup) : setup_(setup) {
  zv::ContentErrors errors;
  auto settings = zv::PlatformSettings::Parse(zvtest::TempContent::DefaultPlatform(), errors);
  EXPECT_TRUE(settings);
  settings->ads.fill = {setup.fillInterstitial, setup.fillRewarded, setup.fillBanner,
                        setup.fillMrec};
  settings->ads.latency = setup.latency;
  settings->ads.closeAfter = setup.closeAfter;
  // The ids are filled before a scene is loaded, because the ad manager takes its own copy when it
  // starts.
  AddIds::Fill(*settings);
  zv::PlatformSettings::SetCurrent(tw.world(), *settings);
  // The folder must be current before the writes below, whose paths from Utils lie inside it.
  zv::DataFolder::SetCurrent(tw.world(), data.Path());
  // Every view has one app to show, from a stored descriptor and picture.
  const std::string descriptor =
      R"({ "AppsList-Android": [ { "AppTitle": "Zoo Keeper", "IconUrl": "http://127.0.0.1:9/zoo.png", "Id": "com.quindle.zoo" } ] })";
  // With storedApps false the condition fails at once and nothing is written. The seven kinds go
  // beyond the five views of the scene, so that an icon view loaded later finds its files too.
  for (int kind = 0; setup.storedApps && kind <= 6; ++kind) {
    const auto k = static_cast<InHouse>(kind);
    zv::storage_test::WriteBytes(Utils::GetSettingsFilePath(k), descriptor);
    zv::storage_test::WriteBytes(Utils::GetImagePath(k, "com.quindle.zoo"), TinyPng());
  }
}

void AdsFixture::Start() {
  tw.Load(Scene(setup_));
  // With the default latency of 0.5 s this runs 0.7 s, enough for the first loads to succeed or
  // fail.
  tw.Seconds(setup_.latency + 0.2);
}

CrossPromoController& AdsFixture::view(const std::string& name) {
  return *tw.Get<CrossPromoController>("Views/" + name);
}

// Looks at the window's own active flag, not at its parents; a window that does not exist counts
// as not shown.
bool AdsFixture::Shown(const std::string& name) {
  zv::GameObject* window = tw.Find("Views/" + name + "/Window");
  return window && window->activeSelf();
}

int AdsFixture::AdLines(const std::string& formatAndWhat) const {
  int n = 0;
  for (const auto& e : log.Entries()) {
    // The space after the text ends the word, so "interstitial load" does not also count
    // "interstitial loaded".
    n += e.level == zv::LogLevel::Service && e.text.starts_with("ad " + formatAndWhat + " ");
  }
  return n;
}

int AdsFixture::Lines(zv::LogLevel level, const std::string& text) const {
  int n = 0;
  for (const auto& e : log.Entries()) n += e.level == level && e.text == text;
  return n;
}

// Runs frames until the HTTP client has no pending request, but at most 2000 of them with 2 ms of
// sleep each, so a stuck request delays a test by some seconds instead of hanging it. After the
// limit it counts what has been logged by then.
int AdsFixture::Hits(const std::string& title) {
  // The tracker writes no line of its own; a hit shows as its request line with the title, once
  // the request has finished.
  for (int i = 0; i < 2000 && zv::HttpClient::Of(tw.world()).pending() > 0; ++i) {
    tw.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  int n = 0;
  for (const auto& e : log.Entries()) {
    // The "&" closes the title, so "Zoo" matches "cd=Zoo&" but not "cd=Zookeeper&".
    n += e.level == zv::LogLevel::Service && e.text.starts_with("http GET ") &&
         e.text.find("cd=" + title + "&") != std::string::npos;
  }
  return n;
}

}  // namespace game::ads_test
