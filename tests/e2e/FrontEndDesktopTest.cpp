// The front end in the desktop window under a virtual display: the same path as the headless
// front-end run (splash, menu, outfit purchase, level selection, level 0 to its end, back to the
// menu), with a screenshot of every screen written by the script's screenshot steps. Full-screen
// ads wait for the player here, so the script closes them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include "app/TempFolder.h"
#include "support/RunProcess.h"

namespace {

using zvtest::OnPath;

// How many different colours a grid of samples over the picture finds.
size_t Colours(const std::filesystem::path& png) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 3);
  if (!pixels) return 0;
  std::set<uint32_t> colours;
  for (int gy = 0; gy < 18; ++gy) {
    for (int gx = 0; gx < 32; ++gx) {
      const unsigned char* p = pixels + (static_cast<size_t>(h * (2 * gy + 1) / 36) * w +
                                         static_cast<size_t>(w * (2 * gx + 1) / 64)) *
                                            3;
      colours.insert(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
    }
  }
  stbi_image_free(pixels);
  return colours.size();
}

TEST(FrontEndDesktopTest, EveryScreenOfTheFrontEndIsDrawnInTheWindow) {
  const std::filesystem::path xvfbRun = OnPath("xvfb-run");
  if (xvfbRun.empty()) GTEST_SKIP() << "xvfb-run is not on PATH";
  app::TempFolder temp("zelvora-front-end-desktop-");
  // Shots are kept where a person can look at them after the run, when asked.
  const char* keep = std::getenv("ZV_KEEP_SHOTS");
  const std::filesystem::path shots = keep ? std::filesystem::path(keep) : temp.path();
  std::filesystem::create_directories(shots);
  const std::vector<std::pair<double, std::string>> screens = {
      {3, "splash"},     {12, "menu"},  {18, "outfit-price"},   {19.5, "outfit-bought"},
      {21.5, "levels"},  {27, "level"}, {28.5, "level-paused"}, {34.6, "level-complete"},
      {37, "menu-again"}};
  nlohmann::json script = nlohmann::json::parse(R"([
    { "at": 11.2, "click": "Canvas/Tutorial/Card/Ok" },
    { "at": 12.5, "click": "Canvas/Play" },
    { "at": 17, "click": "Canvas/Tutorial/Card/Ok" },
    { "at": 17.5, "click": "Canvas/DressPanel/Item1" },
    { "at": 18.5, "click": "Canvas/D_button" },
    { "at": 19.8, "click": "Canvas/Next" },
    { "at": 21, "click": "Canvas/Tutorial/Card/Ok" },
    { "at": 22, "click": "Canvas/Levels/Level1" },
    { "at": 24.5, "closeAd": true },
    { "at": 27.5, "press": "Cancel" },
    { "at": 28, "press": "Cancel" },
    { "at": 29.5, "click": "HUD/PausePanel/Resume" },
    { "at": 30.7, "closeAd": true },
    { "at": 31, "click": "HUD/Controls/SkipLevel" },
    { "at": 34, "closeAd": true },
    { "at": 35.5, "click": "HUD/CompletePanel/Inner/Menu" },
    { "at": 37.8, "quit": true }
  ])");
  for (const auto& [at, name] : screens) {
    script.push_back({{"at", at}, {"screenshot", (shots / (name + ".png")).string()}});
  }
  const std::filesystem::path scriptFile = temp.path() / "front_end.script.json";
  std::ofstream(scriptFile) << script.dump(1);

  const auto r =
      zvtest::RunProcess({"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0", xvfbRun.string(), "-a",
                          "-s", "-screen 0 1280x720x24", ZV_EXECUTABLE, "play", "--script",
                          scriptFile.string(), "--seconds", "45", "--data-dir",
                          (temp.path() / "data").string()})
          // Long frames stretch the session's 45 seconds on a busy machine; a hang still ends.
          .TimeLimit(240)
          .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  ASSERT_EQ(r.out.find("running headless"), std::string::npos) << r.out;
  // Every step is taken: the full-screen ads (after the pick, while paused and after the level)
  // are closed by the player, so no later press lands under an ad that is still up. The first Escape in the
  // level skips its opening cut-scene, the second pauses.
  EXPECT_EQ(r.out.find(" warning "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("display-failed"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("not taken"), std::string::npos) << r.out;
  for (const char* scene : {"MainMenu", "CharacterSelection", "LevelSelection", "Controller"}) {
    EXPECT_NE(r.out.find(std::string("runner scene ") + scene + " loaded"), std::string::npos)
        << scene << "\n"
        << r.out;
  }
  for (const auto& [at, name] : screens) {
    const std::filesystem::path png = shots / (name + ".png");
    ASSERT_TRUE(std::filesystem::exists(png)) << name << "\n" << r.out;
    EXPECT_GE(Colours(png), 4u) << name << ": a screen of one or two colours draws nothing";
  }
}

}  // namespace
