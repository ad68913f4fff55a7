// The ad-network manager: what follows a network ad's close, the reload routine, the banner and
// rectangle fallbacks and the app-open panel on regaining focus.

#include "ads/AppLovinAdsManager.h"

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "platform/engine/Time.h"
#include "platform/storage/Prefs.h"

namespace game::ads_test {
namespace {

TEST(AppLovinAdsManager, ClosingAnInterstitialShowsNoAppOpenPanelAndReloadsASecondLater) {
  AdsFixture f;
  // Without this preference a return to the game would not show the panel, and the checks during
  // the ad would pass for the wrong reason.
  zv::Prefs::SetInt("Show_Ads", 1);
  f.Start();
  f.view("Big").ShowAd();
  ASSERT_TRUE(f.Shown("Big"));
  f.facade().ShowAds();
  f.tw.Frames(1);
  EXPECT_FALSE(f.Shown("Big")) << "hidden when the interstitial is displayed";
  EXPECT_FALSE(f.manager().canShowAppOpen);

  // The player leaves and comes back while the ad is up: no app-open panel.
  f.tw->SetFocus(false);
  // Show_Ads would allow the panel here, so canShowAppOpen, which is false while the ad is up, is
  // what keeps it away.
  f.tw->SetFocus(true);
  EXPECT_FALSE(f.Shown("Big"));

  f.tw.Seconds(3.05);  // the ad closes by itself after 3 s
  ASSERT_EQ(f.AdLines("interstitial hidden"), 1);
  // Counted after the close and before the reload, so the difference below is the reload alone.
  const int loads = f.AdLines("interstitial load");
  // The reload comes one second after the close: 0.9 s stays short of it, and the further 0.2 s
  // goes past it. The flag and the new load are expected to change in the same step.
  f.tw.Seconds(0.9);
  EXPECT_FALSE(f.manager().canShowAppOpen);
  EXPECT_EQ(f.AdLines("interstitial load"), loads);
  f.tw.Seconds(0.2);
  EXPECT_TRUE(f.manager().canShowAppOpen);
  EXPECT_EQ(f.AdLines("interstitial load"), loads + 1);
  // The single load is the one from Start; the reload leaves out a format that still has an ad
  // ready.
  EXPECT_EQ(f.AdLines("rewarded load"), 1) << "the rewarded ad was still ready";

  f.tw->SetFocus(false);
  f.tw->SetFocus(true);
  EXPECT_TRUE(f.Shown("Big")) << "now the app-open panel may follow a return";
}

TEST(AppLovinAdsManager, ABurstOfReloadsLoadsOnce) {
  // Neither format fills, so both still need an ad at every reload. With a ready ad there would be
  // no load to count.
  AdsFixture f({.fillInterstitial = false, .fillRewarded = false});
  f.Start();
  const int loads = f.AdLines("interstitial load");
  // The calls come at 0, 0.3 and 0.6 s, all inside the one-second wait of the first, and together
  // they must lead to a single load of each format.
  for (int i = 0; i < 3; ++i) {
    f.manager().LoadAds();
    f.tw.Seconds(0.3);
  }
  f.tw.Seconds(2);
  EXPECT_EQ(f.AdLines("interstitial load"), loads + 1);
  // The interstitial count serves as the starting point here too, because Start loads both formats
  // equally often.
  EXPECT_EQ(f.AdLines("rewarded load"), loads + 1);
}

TEST(AppLovinAdsManager, AReloadWaitsWhileTheGameIsPaused) {
  AdsFixture f({.fillInterstitial = false});
  f.Start();
  const int loads = f.AdLines("interstitial load");
  // Cleared by hand, so that its return to true shows that the reload routine ran to its end.
  f.manager().canShowAppOpen = false;
  zv::Time::SetTimeScale(0);
  f.manager().LoadAds();
  // Five seconds of frames do not finish the one-second wait, since it runs on scaled time and the
  // scale is 0. After the scale is back at 1, 1.1 s is enough.
  f.tw.Seconds(5);
  EXPECT_EQ(f.AdLines("interstitial load"), loads);
  EXPECT_FALSE(f.manager().canShowAppOpen);
  zv::Time::SetTimeScale(1);
  f.tw.Seconds(1.1);
  EXPECT_EQ(f.AdLines("interstitial load"), loads + 1);
  EXPECT_TRUE(f.manager().canShowAppOpen);
}

struct FallbackCase {
  const char* name;
  const char* banner;  // the policy
  bool rectangle;      // the medium rectangle instead of the banner
  const char* view;    // the in-house view that stands in, or ""
};

class Fallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(Fallback, AFailedNetworkPlacementGivesWayToTheInHouseViewATenthOfASecondLater) {
  const FallbackCase& c = GetParam();
  // The latency is cut to 0.2 s and both placements are set not to fill, so the failure comes at a
  // known moment.
  AdsFixture f({.banner = c.banner, .fillBanner = false, .fillMrec = false, .latency = 0.2});
  f.Start();
  if (c.rectangle) {
    f.manager().ShowNativeBanner();
    // NativeStatus is already true while the rectangle is still loading, and the failure below
    // sets it back to false.
    EXPECT_TRUE(f.manager().NativeStatus());
  } else {
    f.manager().ShowBanner();
  }
  f.tw.Seconds(0.22);  // the load fails
  EXPECT_EQ(f.AdLines(c.rectangle ? "mrec load-failed" : "banner load-failed"), 1);
  EXPECT_FALSE(f.manager().NativeStatus());
  for (const char* v : {"TopBanner", "SmartBanner", "Native"}) EXPECT_FALSE(f.Shown(v)) << v;
  f.tw.Seconds(0.12);
  for (const char* v : {"TopBanner", "SmartBanner", "Native"}) {
    EXPECT_EQ(f.Shown(v), std::string(c.view) == v) << v;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, Fallback,
    ::testing::Values(FallbackCase{"TopBanner", "TopBanner", false, "TopBanner"},
                      FallbackCase{"SmartBanner", "SmartBanner", false, "SmartBanner"},
                      FallbackCase{"NoBanner", "None", false, ""},
                      FallbackCase{"Rectangle", "None", true, "Native"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppLovinAdsManager, ALoadedBannerHidesTheInHouseBanners) {
  AdsFixture f({.banner = "TopBanner"});
  f.Start();
  // Shown first, so that its disappearance can be put down to the network banner.
  f.view("TopBanner").ShowAd();
  f.manager().ShowBanner();
  // The create line is written by the call itself; the loaded line needs the 0.5 s latency, which
  // the 0.6 s below covers.
  EXPECT_EQ(f.AdLines("banner create"), 1);
  f.tw.Seconds(0.6);
  EXPECT_EQ(f.AdLines("banner loaded"), 1);
  EXPECT_FALSE(f.Shown("TopBanner"));
  EXPECT_EQ(f.Lines(zv::LogLevel::Info, "Loaded Banner"), 1);
}

TEST(AppLovinAdsManager, RegainingFocusOnAFirstLaunchOnlyHidesThePanel) {
  AdsFixture f;
  f.Start();
  f.view("Big").ShowAd();
  // Rules out the flag as the reason for the hidden panel, which leaves the preference as the only
  // difference from the interstitial test.
  ASSERT_TRUE(f.manager().canShowAppOpen);
  f.tw->SetFocus(false);
  EXPECT_FALSE(f.Shown("Big"));
  f.tw->SetFocus(true);
  EXPECT_FALSE(f.Shown("Big")) << "\"Show_Ads\" is still 0";
}

TEST(AppLovinAdsManager, IdsComeFromTheIdentifiersAtStart) {
  AdsFixture f;
  f.Start();
  EXPECT_EQ(f.manager().adUnitId, "0123456789abcdef");
  EXPECT_EQ(f.manager().RewardedadUnitId, "fedcba9876543210");
  // Start runs 0.7 s against a latency of 0.5 s, so both loads have finished by now.
  EXPECT_EQ(f.AdLines("interstitial loaded"), 1);
  EXPECT_EQ(f.AdLines("rewarded loaded"), 1);
  EXPECT_EQ(f.Lines(zv::LogLevel::Info, "Loaded Inter"), 1);
}

}  // namespace
}  // namespace game::ads_test
