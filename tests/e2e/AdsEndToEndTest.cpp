// The shipped game's ads through the real executable: the ad components live on the first
// scene's kept object, the promotion descriptor and its picture come from a loopback server, and
// a level is completed twice: first with no network fill (the in-house interstitial stands in),
// then with fill (the network's interstitial is displayed and, headless, closes by itself).

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/TempFolder.h"
#include "support/LoopbackServer.h"
#include "support/RunProcess.h"

namespace {

const std::string kE2e = std::string(ZV_SOURCE_DIR) + "/tests/e2e";
const std::string kInterstitial = "0123456789abcdef";  // the loopback platform file's

std::string TinyPng() {
  static const unsigned char kPng[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
      0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
      0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
      0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
      0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  return {reinterpret_cast<const char*>(kPng), sizeof kPng};
}

// The text after a line's time stamp.
std::string Text(const std::string& line) {
  const size_t space = line.find(' ');
  return space == std::string::npos ? line : line.substr(space + 1);
}

TEST(AdsEndToEnd, NoFillShowsTheInHouseInterstitialThenFillShowsTheNetworksAndItCloses) {
  zvtest::LoopbackServer server;
  server->Get("/promo/apps.json", [&](const httplib::Request&, httplib::Response& res) {
    const nlohmann::json descriptor = {{"AppsList-Android",
                                        {{{"AppTitle", "Zoo Keeper"},
                                          {"IconUrl", server.Url("/promo/zoo.png")},
                                          {"Id", "com.quindle.zoo"}}}}};
    res.set_content(descriptor.dump(), "application/json");
  });
  server->Get("/promo/zoo.png", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(TinyPng(), "image/png");
  });
  server.Start();

  app::TempFolder temp("zelvora-ads-");
  nlohmann::json platform = nlohmann::json::parse(std::ifstream(kE2e + "/loopback.platform.json"));
  platform["descriptor"] = server.Url("/promo/apps.json");
  const std::string platformFile = (temp.path() / "platform.json").string();
  std::ofstream(platformFile) << platform.dump(2);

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
