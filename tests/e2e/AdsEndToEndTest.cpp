// The shipped game's ads through the real executable: the ad components live on the first
// scene's kept object, the promotion descriptor and its picture come from a loopback server, and
// a level is completed twice: first with no network fill (the in-house interstitial stands in),
// then with fill (the network's interstitial is displayed and, headless, closes by itself).

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "app/TempFolder.h"
#include "support/PromoServer.h"
#include "support/RunProcess.h"

namespace {

const std::string kE2e = std::string(ZV_SOURCE_DIR) + "/tests/e2e";
const std::string kInterstitial = "0123456789abcdef";  // the loopback platform file's

// The text after a line's time stamp.
std::string Text(const std::string& line) {
  const size_t space = line.find(' ');
  return space == std::string::npos ? line : line.substr(space + 1);
}

TEST(AdsEndToEnd, NoFillShowsTheInHouseInterstitialThenFillShowsTheNetworksAndItCloses) {
  const zvtest::PromoServer server(game::ads_test::TinyPng());

  app::TempFolder temp("zelvora-ads-");
  const std::string platformFile =
      zvtest::PromoServer::PlatformFile(temp.path(), server.DescriptorUrl());

  // The policy is armed as on a later launch, so the level's first request reaches the network.
  const auto r =
      zvtest::RunProcess::Zelvora({"run", "--seconds", "30", "--platform", platformFile, "--set",
                                   "Show_Ads=1", "--data-dir", (temp.path() / "data").string(),
                                   "--script", kE2e + "/scripts/ads_fill.script.json"})
          .TimeLimit(90)
          .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();

  // In this order, other lines between them.
  const std::vector<std::string> expected = {
      "runner scene Classroom loaded (single)",
      "service ad interstitial load-failed " + kInterstitial,
      "service ad rewarded load-failed fedcba9876543210",
      "info GreetTheClass_Activity_Completed",
      "probe Ads/Views/InHouseAd/Window.activeSelf = true",
      "probe Ads/Views/InHouseAd/Window.activeSelf = false",  // its close button
      "service ad interstitial load " + kInterstitial,        // the reload after the fallback
      "service ad interstitial loaded " + kInterstitial,      // the network fills from 5.4 s
      "runner scene Classroom loaded (single)",
      "info GreetTheClass_Activity_Completed",
      "service ad interstitial show " + kInterstitial,
      "service ad interstitial displayed " + kInterstitial,
      "service ad interstitial revenue " + kInterstitial,
      "service ad interstitial closed " + kInterstitial,
      "service ad interstitial hidden " + kInterstitial,
      "service ad interstitial load " + kInterstitial,  // the next one, after the close
      "probe Ads/Views/InHouseAd/Window.activeSelf = false",
  };
  const std::vector<std::string> lines = r.OutLines();
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && Text(lines[at]) != want) ++at;
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << want << "\n" << r.out;
  }

  // The in-house panel showed the downloaded app; the first completion showed no network ad.
  const std::string& out = r.out;
  EXPECT_NE(out.find("/promo/zoo.png -> 200"), std::string::npos) << out;
  EXPECT_NE(out.find("cd=All_Ads_Failed&"), std::string::npos) << out;
  const size_t firstShow = out.find("service ad interstitial show ");
  const size_t inHouse = out.find("probe Ads/Views/InHouseAd/Window.activeSelf = true");
  EXPECT_LT(inHouse, firstShow) << out;
  EXPECT_EQ(out.find("service ad rewarded show "), std::string::npos) << out;
  EXPECT_EQ(out.find(" not taken"), std::string::npos) << "every click reached its button\n" << out;
}

}  // namespace
