// The desktop player's ads under a virtual display: a promotion banner shows the picture it
// downloaded, the network's banner and rectangle sit at their places, and a network
// interstitial covers the game with its close button for as long as the player leaves it up.

#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/TempFolder.h"
#include "support/PromoServer.h"
#include "support/RunProcess.h"

namespace {

bool HasXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// A 16x16 PNG of one colour.
std::string SolidPng(unsigned char r, unsigned char g, unsigned char b) {
  std::vector<unsigned char> pixels;
  for (int i = 0; i < 16 * 16; ++i) pixels.insert(pixels.end(), {r, g, b});
  std::string png;
  stbi_write_png_to_func(
      [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
      },
      &png, 16, 16, 3, pixels.data(), 16 * 3);
  return png;
}

// The screenshot's pixels (RGB) and how many in a rect pass a test.
struct AdShot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  std::string log;  // the run's output, for failure messages
  [[nodiscard]] int Count(int x0, int y0, int x1, int y1,
                          const std::function<bool(int, int, int)>& test) const {
    int n = 0;
    for (int y = y0; y < y1 && y < height; ++y) {
      for (int x = x0; x < x1 && x < width; ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        n += test(p[0], p[1], p[2]) ? 1 : 0;
      }
    }
    return n;
  }
};

// Plays the shipped game from its first scene with `steps` for `seconds` and reads the last
// frame; the promotion descriptor comes from `descriptorUrl`.
AdShot Play(const nlohmann::json& steps, const std::string& seconds,
            const std::string& descriptorUrl) {
  app::TempFolder temp("zelvora-ad-shot-");
  const std::string platformFile = zvtest::PromoServer::PlatformFile(temp.path(), descriptorUrl);
  const auto script = temp.path() / "script.json";
  std::ofstream(script) << steps.dump();
  const auto file = temp.path() / "shot.png";
  const auto r =
      zvtest::RunProcess({"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0", "xvfb-run", "-a", "-s",
                          "-screen 0 1280x720x24", ZV_EXECUTABLE, "play", "--seconds", seconds,
                          "--screenshot", file.string(), "--script", script.string(), "--platform",
                          platformFile, "--data-dir", (temp.path() / "data").string()})
          .TimeLimit(120)
          .Run();
  EXPECT_EQ(r.exitCode, 0) << r.Describe();
  AdShot shot;
  shot.log = r.out;
  int channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 3);
  if (!pixels) return shot;
  shot.rgb.assign(pixels, pixels + static_cast<size_t>(shot.width) * shot.height * 3);
  stbi_image_free(pixels);
  return shot;
}

nlohmann::json Call(double at, const std::string& ref, const std::string& component,
                    const std::string& call) {
  return {{"at", at}, {"call", {{"ref", ref}, {"component", component}, {"call", call}}}};
}

TEST(AdScreenshot, APromotionBannerShowsItsDownloadedPictureBesideTheNetworksRectangle) {
  if (!HasXvfb()) GTEST_SKIP() << "xvfb-run is not on PATH";
  const zvtest::PromoServer server(SolidPng(220, 20, 30));
  const AdShot shot = Play(
      nlohmann::json::array({Call(1.5, "Ads/Views/TopBanner", "CrossPromoController", "ShowAd"),
                             Call(1.5, "Ads", "AppLovinAdsManager", "ShowNativeBanner")}),
      "3", server.DescriptorUrl());
  ASSERT_EQ(shot.width, 1280);
  // The in-house top banner's picture, at (250, 10) to (330, 90): the downloaded red.
  const auto red = [](int r, int g, int b) { return r > 180 && g < 70 && b < 80; };
  EXPECT_GT(shot.Count(260, 20, 320, 80, red), 3000) << "the picture is drawn\n" << shot.log;
  // The network's rectangle at the left, in its gold.
  const auto gold = [](int r, int g, int b) { return r > 220 && g > 170 && b < 110; };
  EXPECT_GT(shot.Count(20, 240, 340, 480, gold), 40000) << "the rectangle ad is drawn";
}

TEST(AdScreenshot, AnInterstitialCoversTheGameWithItsCloseButtonUntilThePlayerClosesIt) {
  if (!HasXvfb()) GTEST_SKIP() << "xvfb-run is not on PATH";
  // Shown at 1 s; headless it would close 3 s later, here it is still up at 5 s.
  const AdShot shot =
      Play(nlohmann::json::array({Call(1, "Ads", "AppLovinAdsManager", "ShowInterstitial")}), "5",
           zvtest::ClosedPortUrl("/promo/apps.json"));
  ASSERT_EQ(shot.width, 1280);
  const auto dark = [](int r, int g, int b) { return r < 30 && g < 30 && b < 40; };
  EXPECT_GT(shot.Count(0, 0, 200, 720, dark), 200 * 720 * 9 / 10) << "the game is covered";
  const auto gold = [](int r, int g, int b) { return r > 220 && g > 170 && b < 110; };
  EXPECT_GT(shot.Count(240, 180, 1040, 540, gold), 100000) << "the creative";
  const auto white = [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; };
  EXPECT_GT(shot.Count(1204, 20, 1260, 76, white), 150) << "the close button";
}

}  // namespace
