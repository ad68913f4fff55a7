// The desktop player under a virtual display: `zelvora play` with the shipped content opens its
// window, plays six seconds and writes a screenshot that shows a drawn frame.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "app/TempFolder.h"
#include "support/RunProcess.h"

namespace {

using zvtest::OnPath;

TEST(DesktopPlayer, PlaysTheShippedGameUnderAVirtualDisplayAndTakesAScreenshot) {
  const std::filesystem::path xvfbRun = OnPath("xvfb-run");
  if (xvfbRun.empty()) GTEST_SKIP() << "xvfb-run is not on PATH";
  app::TempFolder temp("zelvora-desktop-");
  const std::filesystem::path shot = temp.path() / "shot.png";

  // The display stack (D-Bus, the GL driver) keeps allocations for the life of the process; in
  // sanitizer builds the leak check is for our own code, which the other tests cover.
  const auto r =
      zvtest::RunProcess({"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0", xvfbRun.string(), "-a",
                          "-s", "-screen 0 1280x720x24", ZV_EXECUTABLE, "play", "--scene",
                          "Classroom", "--seconds", "6", "--screenshot", shot.string(),
                          "--data-dir", (temp.path() / "data").string()})
          .TimeLimit(150)
          .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  EXPECT_EQ(r.out.find("running headless"), std::string::npos) << "the window opened\n" << r.out;
  // The sound library's probing of a machine without sound cards stays off the terminal.
  EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("runner screenshot written to " + shot.string()), std::string::npos)
      << r.out;
  ASSERT_TRUE(std::filesystem::exists(shot)) << r.Describe();

  int w = 0;
  int h = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // A grid of samples over the frame: the room, its furniture and the HUD give many colours.
  std::set<uint32_t> colors;
  for (int gy = 0; gy < 9; ++gy) {
    for (int gx = 0; gx < 16; ++gx) {
      const int x = w * (2 * gx + 1) / 32;
      const int y = h * (2 * gy + 1) / 18;
      const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 3;
      colors.insert(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
    }
  }
  stbi_image_free(pixels);
  EXPECT_GE(colors.size(), 8u) << "a frame of a handful of colours is not a drawn room";
}

TEST(DesktopPlayer, WithoutADisplayAScreenshotFailsAtOnceAndNamesTheVirtualDisplayCommand) {
  app::TempFolder temp("zelvora-desktop-");
  const auto r = zvtest::RunProcess({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                     ZV_EXECUTABLE, "play", "--seconds", "30", "--screenshot",
                                     (temp.path() / "shot.png").string(), "--data-dir",
                                     (temp.path() / "data").string()})
                     .TimeLimit(20)
                     .Run();
  EXPECT_EQ(r.exitCode, 1) << r.Describe();
  EXPECT_NE(r.err.find("xvfb-run -a"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("scene "), std::string::npos) << "no scene loads before failing\n" << r.out;
}

TEST(DesktopPlayer, StartsAtTheNamedSceneAndRefusesAPathForOne) {
  app::TempFolder temp("zelvora-desktop-");
  const std::string data = (temp.path() / "data").string();
  // Headless (no display): the run still loads the named scene and says how to get a window.
  const auto ok =
      zvtest::RunProcess({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", ZV_EXECUTABLE,
                          "play", "--scene", "Controller", "--seconds", "0.2", "--data-dir", data})
          .TimeLimit(20)
          .Run();
  ASSERT_EQ(ok.exitCode, 0) << ok.Describe();
  EXPECT_NE(ok.out.find("runner scene Controller loaded (single)"), std::string::npos) << ok.out;
  EXPECT_NE(ok.err.find("xvfb-run"), std::string::npos) << ok.err;

  const auto bad =
      zvtest::RunProcess({ZV_EXECUTABLE, "play", "--scene", "../x", "--data-dir", data})
          .TimeLimit(20)
          .Run();
  EXPECT_EQ(bad.exitCode, 2) << bad.Describe();
}

}  // namespace
