#pragma once
// The ad set-up as a scene carries it: one object with the policy, the façade, the network
// manager, the in-house registry and the measurement trackers, and the five standard in-house
// views, each with a panel window and one promoted app whose picture is in the data folder.

#include <string>

#include <nlohmann/json.hpp>

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/CrossPromoController.h"
#include "ads/IH_AdsManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "storage/TempDir.h"
#include "support/TestWorld.h"

namespace game::ads_test {

// A 1x1 PNG picture.
[[nodiscard]] std::string TinyPng();

struct AdsSetup {
  std::string banner = "None";  // Adds.Banner
  std::string pacing = "P100";  // Adds.Ads
  bool fillInterstitial = true;
  bool fillRewarded = true;
  bool fillBanner = true;
  bool fillMrec = true;
  double latency = 0.5;
  double closeAfter = 3;
  bool storedApps = true;  // every kind's descriptor and picture already in the data folder
};

class AdsFixture {
 public:
  explicit AdsFixture(const AdsSetup& setup = {});

  zvtest::TestWorld tw;
  zv::storage_test::TempDir data;
  zv::LogCapture log;

  [[nodiscard]] AddsCalling& facade() { return *tw.Get<AddsCalling>("Ads"); }
  [[nodiscard]] AppLovinAdsManager& manager() { return *tw.Get<AppLovinAdsManager>("Ads"); }
  [[nodiscard]] zv::SimulatedAdNetwork& network() { return zv::SimulatedAdNetwork::Of(tw.world()); }
  // The view `name` (Big, Native, TopBanner, SmartBanner, InHouseAd) and whether its window shows.
  [[nodiscard]] CrossPromoController& view(const std::string& name);
  [[nodiscard]] bool Shown(const std::string& name);
  // How many `service ad` lines read "<format> <what> ...".
  [[nodiscard]] int AdLines(const std::string& formatAndWhat) const;
  // Lines of `level` with exactly `text`.
  [[nodiscard]] int Lines(zv::LogLevel level, const std::string& text) const;
  // Screen-view hits titled `title` sent so far (waits for the requests to finish).
  [[nodiscard]] int Hits(const std::string& title);

  // Loads the scene and lets the network initialise and load both full-screen ads.
  void Start();
  [[nodiscard]] static nlohmann::json Scene(const AdsSetup& setup);

 private:
  AdsSetup setup_;
};

}  // namespace game::ads_test
