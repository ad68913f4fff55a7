// The ads test panel's banner choice, colours and id toggles.

#include "ads/AdsTestPanel.h"

#include <gtest/gtest.h>

#include "ads/AddIds.h"
#include "ads/AdsFixture.h"
#include "platform/services/PlatformSettings.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game::ads_test {
namespace {

const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};
// White is the colour an image keeps when the panel has not coloured it, which is how a test sees
// that nothing was applied.
const glm::vec4 kWhite{1, 1, 1, 1};

// Starts the ads scene first, so that the policy and the manager exist when the panel loads, then
// runs one frame for the panel to apply the stored choices. Preferences and settings that the
// panel should find must therefore be written before this call.
AdsTestPanel& Panel(AdsFixture& f) {
  nlohmann::json panel = {{"type", "AdsTestPanel"}};
  nlohmann::json buttons = nlohmann::json::array();
  for (const char* b : {"AppOpenButton", "InterstitialButton", "ShowTopBanner", "ShowSmartBanner",
                        "DisableBanner"}) {
    // Field and child share one name, so "ShowTopBanner" refers to "Panel/ShowTopBanner".
    panel[b] = {{"ref", std::string("Panel/") + b}};
    buttons.push_back({{"name", b}, {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}});
  }
  f.Start();
  f.tw.Load(
      nlohmann::json::array({{{"name", "Panel"}, {"components", {panel}}, {"children", buttons}}}),
      "TestPanel");
  f.tw.Frames(1);
  return *f.tw.Get<AdsTestPanel>("Panel");
}

// The button must exist, since the looked-up image is used without a check.
glm::vec4 Colour(AdsFixture& f, const std::string& button) {
  return f.tw.Get<zv::Image>("Panel/" + button)->color;
}

// One row: the stored number, the policy the scene starts with, and the policy and button colours
// expected once the panel has started.
struct BannerCase {
  int setting;
  const char* policy;  // the scene's policy
  BannerType expected;
  glm::vec4 disable, top, smart;
};

class PanelBanner : public ::testing::TestWithParam<BannerCase> {};

TEST_P(PanelBanner, TheStoredChoiceSetsThePolicyAndItsColours) {
  const BannerCase& c = GetParam();
  AdsFixture f({.banner = c.policy});
  // Written after the fixture is built and before Panel, because the panel applies the stored
  // choice as it starts.
  zv::Prefs::SetInt("Banner", c.setting);
  Panel(f);
  EXPECT_EQ(Adds::Instance()->Banner, c.expected);
  EXPECT_EQ(Colour(f, "DisableBanner"), c.disable);
  EXPECT_EQ(Colour(f, "ShowTopBanner"), c.top);
  EXPECT_EQ(Colour(f, "ShowSmartBanner"), c.smart);
}

// In the first three rows the scene's policy differs from the expected one, so a panel that did
// nothing would fail. Setting 2, for example, starts from "None" and must end as SmartBanner with
// only that button green.
INSTANTIATE_TEST_SUITE_P(
    Settings, PanelBanner,
    ::testing::Values(BannerCase{0, "TopBanner", BannerType::None, kGreen, kRed, kRed},
                      BannerCase{1, "None", BannerType::TopBanner, kRed, kGreen, kRed},
                      BannerCase{2, "None", BannerType::SmartBanner, kRed, kRed, kGreen},
                      // An unknown value changes nothing.
                      BannerCase{5, "TopBanner", BannerType::TopBanner, kWhite, kWhite, kWhite}));

TEST(AdsTestPanel, ChoosingTheSmartBannerShowsItNowAndOnTheFacadesNextBanner) {
  AdsFixture f;
  AdsTestPanel& panel = Panel(f);
  panel.ToggleBanner(2);
  EXPECT_EQ(zv::Prefs::GetInt("Banner"), 2);
  panel.ShowInhouse();
  EXPECT_TRUE(f.Shown("SmartBanner"));
  // Hidden again so that the next check can only pass if the facade itself brings the view back.
  f.view("SmartBanner").HideInhouseAd();
  f.facade().ShowBanner();
  EXPECT_TRUE(f.Shown("SmartBanner"));
  EXPECT_FALSE(f.Shown("TopBanner"));
}

TEST(AdsTestPanel, IdTogglesSwapBetweenTheTestIdAndNothing) {
  AdsFixture f;
  // This is a copy, so the test id takes effect only through SetCurrent, and that has to happen
  // before the panel is used.
  zv::PlatformSettings settings = zv::PlatformSettings::Current();
  settings.ads.testInterstitialId = "ca-app-pub-0000000000000001/0000000001";
  zv::PlatformSettings::SetCurrent(f.tw.world(), settings);
  AdsTestPanel& panel = Panel(f);
  panel.ToggleInterstitialID();
  EXPECT_EQ(AddIds::AppLovinInterstitialId, "ca-app-pub-0000000000000001/0000000001");
  EXPECT_EQ(Colour(f, "InterstitialButton"), kGreen);
  // The second toggle clears the id; it does not bring back the one that was there before the
  // first toggle.
  panel.ToggleInterstitialID();
  EXPECT_EQ(AddIds::AppLovinInterstitialId, "");
  EXPECT_EQ(Colour(f, "InterstitialButton"), kRed);
  EXPECT_EQ(f.manager().adUnitId, "0123456789abcdef") << "the manager read its ids at start";

  // The app-open button starts green, and the toggle that stores 1 turns it red, so here 1 goes
  // with the red state.
  EXPECT_EQ(Colour(f, "AppOpenButton"), kGreen);
  panel.ToggleAppOpenID();
  EXPECT_EQ(zv::Prefs::GetInt("ToggleAO"), 1);
  EXPECT_EQ(Colour(f, "AppOpenButton"), kRed);

  panel.ToggleAdmobLogger();
  EXPECT_TRUE(f.manager().ShowDebug);
}

}  // namespace
}  // namespace game::ads_test
