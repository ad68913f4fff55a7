// The placement components as their panels open and close.

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "ads/NativeAdsManager.h"
#include "platform/engine/Time.h"

namespace game::ads_test {
namespace {

// A fixture scene plus one inactive panel carrying `component`.
zv::GameObject& Panel(AdsFixture& f, const std::string& component) {
  // The ads scene comes first, so that the views exist when the component looks for them. The
  // panel starts inactive, which makes a test's first SetActive(true) its first opening.
  f.Start();
  f.tw.Load(nlohmann::json::array(
                {{{"name", "Panel"}, {"active", false}, {"components", {{{"type", component}}}}}}),
            "Panels");
  return *f.tw.Find("Panel");
}

TEST(NativeAdsController, WithATopBannerOnlyTheNativeViewComesAndGoes) {
  AdsFixture f({.banner = "TopBanner"});
  zv::GameObject& panel = Panel(f, "NativeAdsController");
  // Shown by hand, so the test can tell that opening and closing the panel leaves the policy's
  // banner alone.
  f.view("TopBanner").ShowAd();
  panel.SetActive(true);
  EXPECT_TRUE(f.Shown("Native"));
  EXPECT_TRUE(f.Shown("TopBanner"));
  EXPECT_FALSE(f.Shown("SmartBanner"));
  panel.SetActive(false);
  EXPECT_FALSE(f.Shown("Native"));
  EXPECT_TRUE(f.Shown("TopBanner"));
}

TEST(NativeAdsController, WithoutABannerTheGuardHidesALateSmartBannerOnceForFiveSeconds) {
  AdsFixture f({.banner = "None"});
  zv::GameObject& panel = Panel(f, "NativeAdsController");
  // Without a policy banner, opening the panel shows the smart banner together with the native
  // view, and closing it hides both.
  panel.SetActive(true);
  EXPECT_TRUE(f.Shown("Native"));
  EXPECT_TRUE(f.Shown("SmartBanner"));
  panel.SetActive(false);
  EXPECT_FALSE(f.Shown("Native"));
  EXPECT_FALSE(f.Shown("SmartBanner"));

  // Two seconds after the close is still within the guard's five, so the view that appears now is
  // hidden on the next frame. The guard is then used up for that view, and a second showing stays.
  f.tw.Seconds(2);
  f.view("SmartBanner").ShowAd();  // a late fallback
  f.tw.Frames(1);
  EXPECT_FALSE(f.Shown("SmartBanner"));
  f.view("SmartBanner").ShowAd();  // hidden once only
  f.tw.Frames(1);
  EXPECT_TRUE(f.Shown("SmartBanner"));

  // Opening and closing again restarts the five seconds at the second close.
  f.view("SmartBanner").HideInhouseAd();
  panel.SetActive(true);
  panel.SetActive(false);
  // Counted from the second close, 4.5 s is inside the guard and the further second brings it to
  // 5.5 s, past its end. Had the first close still counted, the guard would have been over before
  // this check.
  f.tw.Seconds(4.5);
  f.view("Native").ShowAd();
  f.tw.Frames(1);
  EXPECT_FALSE(f.Shown("Native"));
  f.tw.Seconds(1);
  f.view("Native").ShowAd();
  f.tw.Frames(1);
  EXPECT_TRUE(f.Shown("Native")) << "after the guard's five seconds the view is left alone";
  EXPECT_FALSE(NativeAdsManager::Instance()->CheckBanner);
}

TEST(HideBanner, ClosingWithoutAPolicyBannerShowsNothing) {
  for (const char* banner : {"TopBanner", "None"}) {
    SCOPED_TRACE(banner);
    AdsFixture f({.banner = banner});
    zv::GameObject& panel = Panel(f, "HideBanner");
    f.view("TopBanner").ShowAd();
    // Both views are up before the panel opens, so what is visible after it closes was brought
    // back by the component. Only the policy's own banner returns; having been shown earlier is
    // not enough.
    f.view("SmartBanner").ShowAd();
    panel.SetActive(true);
    EXPECT_FALSE(f.Shown("TopBanner"));
    EXPECT_FALSE(f.Shown("SmartBanner"));
    panel.SetActive(false);
    EXPECT_EQ(f.Shown("TopBanner"), std::string(banner) == "TopBanner");
    EXPECT_FALSE(f.Shown("SmartBanner"));
  }
}

TEST(TimelineAdsController, TheSmartBannerFollowsTheObjectOnlyWithoutAPolicyBanner) {
  for (const char* banner : {"SmartBanner", "None"}) {
    SCOPED_TRACE(banner);
    AdsFixture f({.banner = banner});
    zv::GameObject& panel = Panel(f, "TimelineAdsController");
    panel.SetActive(true);
    // With a smart banner policy the component leaves the view alone, so it stays hidden although
    // the policy names that same view.
    EXPECT_EQ(f.Shown("SmartBanner"), std::string(banner) == "None");
    panel.SetActive(false);
    EXPECT_FALSE(f.Shown("SmartBanner"));
  }
}

TEST(PauseOnShow, AnAlreadyPausedGameStaysPausedAfterThePanel) {
  for (float before : {1.0f, 0.0f}) {
    AdsFixture f;
    zv::GameObject& panel = Panel(f, "PauseOnShow");
    // Set after Panel, so that loading and starting the scene do not run in a paused game.
    zv::Time::SetTimeScale(before);
    panel.SetActive(true);
    // The panel slows time to 0.0001 and not to a full stop, which also lets this check tell its
    // pause from a game that was already at 0.
    EXPECT_FLOAT_EQ(zv::Time::timeScale(), 0.0001f);
    panel.SetActive(false);
    // Closing puts back the scale found on opening; a fixed return to 1 would pass the first round
    // and fail the second, where the game was paused before.
    EXPECT_FLOAT_EQ(zv::Time::timeScale(), before);
  }
}

}  // namespace
}  // namespace game::ads_test
