// The ad façade over the simulated network: pacing, both waterfalls, the start-up sequence and the
// rating page.

#include "ads/AddsCalling.h"

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "platform/engine/Time.h"
#include "platform/storage/Prefs.h"

namespace game::ads_test {
namespace {

// Requests that reached the networks: each shows a network ad or the in-house substitute.
int Reached(AdsFixture& f) {
  return f.AdLines("interstitial show") + f.AdLines("rewarded show") +
         (f.Shown("InHouseAd") ? 1 : 0);
}

// Lets a shown ad close and both formats reload before the next request.
void BetweenRequests(AdsFixture& f) {
  f.tw.Seconds(5);
}

struct PacingCase {
  const char* name;
  const char* pacing;
  int showAdsBefore;    // "Show_Ads" left by an earlier run
  int lessAdsBefore;    // "LessAds" left by an earlier run
  int reachedAfter[5];  // after each of five requests
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, RequestsReachTheNetworksAsThePolicySays) {
  const PacingCase& c = GetParam();
  AdsFixture f({.pacing = c.pacing});
  zv::Prefs::SetInt("Show_Ads", c.showAdsBefore);
  zv::Prefs::SetInt("LessAds", c.lessAdsBefore);
  f.Start();
  for (int i = 0; i < 5; ++i) {
    f.facade().ShowAds();
    BetweenRequests(f);
    EXPECT_EQ(Reached(f), c.reachedAfter[i]) << "after request " << i + 1;
  }
  EXPECT_EQ(zv::Prefs::GetInt("Show_Ads"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, Pacing,
    ::testing::Values(
        // A fresh install: the first ever request only arms the policy.
        PacingCase{"FreshEveryRequest", "P100", 0, 0, {0, 1, 2, 3, 4}},
        PacingCase{"FreshEverySecond", "P50", 0, 0, {0, 1, 1, 2, 2}},
        // A restart: the skip an earlier run left is forgotten, so the first request reaches.
        PacingCase{"RestartEverySecond", "P50", 1, 1, {1, 1, 2, 2, 3}},
        PacingCase{"RestartEveryRequest", "P100", 1, 0, {1, 2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WaterfallCase {
  const char* name;
  bool rewardedRequest;
  bool fillInterstitial;
  bool fillRewarded;
  const char* shownFormat;  // "interstitial", "rewarded" or "" for the in-house substitute
  const char* hit;          // the screen view sent, or ""
};

class Waterfall : public ::testing::TestWithParam<WaterfallCase> {};

TEST_P(Waterfall, ShowsWhatIsReadyInOrderAndFallsBackInHouse) {
  const WaterfallCase& c = GetParam();
  AdsFixture f({.fillInterstitial = c.fillInterstitial, .fillRewarded = c.fillRewarded});
  f.Start();
  if (c.rewardedRequest) {
    f.facade().ShowRewardedAds();
  } else {
    f.facade().ShowInAppsAdds();
  }
  const std::string shown = c.shownFormat;
  EXPECT_EQ(f.AdLines("interstitial show"), shown == "interstitial" ? 1 : 0);
  EXPECT_EQ(f.AdLines("rewarded show"), shown == "rewarded" ? 1 : 0);
  EXPECT_EQ(f.Shown("InHouseAd"), shown.empty());
  EXPECT_EQ(f.manager().canShowAppOpen, shown.empty())
      << "false while a network ad runs; true after the in-house fallback";
  for (const char* title : {"AppLovinIntAds_Failed", "AppLovinRVAds_Failed", "All_Ads_Failed"}) {
    EXPECT_EQ(f.Hits(title), std::string(c.hit) == title ? 1 : 0) << title;
  }
  if (shown.empty()) {
    // The fallback started a reload of both formats.
    const int loads = f.AdLines("interstitial load") + f.AdLines("rewarded load");
    f.tw.Seconds(1.1);
    EXPECT_EQ(f.AdLines("interstitial load") + f.AdLines("rewarded load"), loads + 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fills, Waterfall,
    ::testing::Values(WaterfallCase{"InterstitialBoth", false, true, true, "interstitial", ""},
                      WaterfallCase{"InterstitialOnlyRewarded", false, false, true, "rewarded",
                                    "AppLovinIntAds_Failed"},
                      WaterfallCase{"InterstitialOnlyInterstitial", false, true, false,
                                    "interstitial", ""},
                      WaterfallCase{"InterstitialNone", false, false, false, "", "All_Ads_Failed"},
                      WaterfallCase{"RewardedBoth", true, true, true, "rewarded", ""},
                      WaterfallCase{"RewardedOnlyInterstitial", true, true, false, "interstitial",
                                    "AppLovinRVAds_Failed"},
                      WaterfallCase{"RewardedOnlyRewarded", true, false, true, "rewarded", ""},
                      WaterfallCase{"RewardedNone", true, false, false, "", "All_Ads_Failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddsStartUp, AppOpenPanelOnlyOnceThePolicyIsArmed) {
  for (int armed : {0, 1}) {
    SCOPED_TRACE(armed ? "later launch" : "first launch");
    AdsFixture f({.banner = "TopBanner"});
    zv::Prefs::SetInt("Show_Ads", armed);
    f.Start();
    f.tw.Seconds(7 - 0.7 - 0.1);
    EXPECT_FALSE(f.Shown("TopBanner"));
    f.tw.Seconds(0.2);
    EXPECT_TRUE(f.Shown("TopBanner")) << "the policy's banner 7 s after start";
    f.tw.Seconds(1.8);
    EXPECT_FALSE(f.Shown("Big"));
    f.tw.Seconds(0.2);
    EXPECT_EQ(f.Shown("Big"), armed == 1);
    EXPECT_EQ(zv::Prefs::GetInt("LessAds"), 0);
  }
}

TEST(AddsStartUp, NoBannerWhenThePolicyHasNone) {
  AdsFixture f({.banner = "None"});
  f.Start();
  f.tw.Seconds(10);
  EXPECT_FALSE(f.Shown("TopBanner"));
  EXPECT_FALSE(f.Shown("SmartBanner"));
  EXPECT_EQ(f.AdLines("banner create"), 0) << "the façade never asks the network for a banner";
}

TEST(AddsRating, LetsTimeRunForHalfARealSecondWhilePausedAndOpensTheStorePage) {
  AdsFixture f;
  f.Start();
  zv::Time::SetTimeScale(0);
  f.facade().ShowRating();
  EXPECT_FLOAT_EQ(zv::Time::timeScale(), 1);
  f.tw.Seconds(0.45);
  EXPECT_FLOAT_EQ(zv::Time::timeScale(), 1);
  f.tw.Seconds(0.1);
  EXPECT_FLOAT_EQ(zv::Time::timeScale(), 0);
  EXPECT_EQ(f.Lines(zv::LogLevel::Service,
                    "open-url http://127.0.0.1:9/store/apps/details?id=com.quindle.zelvora"),
            1);
  EXPECT_EQ(f.Hits("RU"), 1);
}

TEST(AddsRating, ARunningGameKeepsItsSpeed) {
  AdsFixture f;
  f.Start();
  zv::Time::SetTimeScale(1.5f);
  f.facade().ShowRating();
  f.tw.Seconds(0.6);
  EXPECT_FLOAT_EQ(zv::Time::timeScale(), 1.5f);
}

}  // namespace
}  // namespace game::ads_test
