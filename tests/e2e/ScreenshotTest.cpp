// Pictures of the desktop player under a virtual display, checked for what can be told without a
// golden image: the teacher's colours and the HUD's coin balance on the shipped classroom, and
// a box's shadow darkening the floor beside it.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "app/TempFolder.h"
#include "support/RunProcess.h"
#include "support/TempContent.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  [[nodiscard]] const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * width + x) * 3];
  }
  // How many pixels inside [x0, x1) x [y0, y1) pass `test`.
  [[nodiscard]] int Count(int x0, int y0, int x1, int y1,
                          const std::function<bool(int, int, int)>& test) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
        const unsigned char* p = At(x, y);
        n += test(p[0], p[1], p[2]) ? 1 : 0;
      }
    }
    return n;
  }
};

std::filesystem::path OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / program;
    std::error_code ec;
    if (!dir.empty() && std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

// Plays `content` (the shipped content's `scene` when empty) for `seconds` and reads the last
// frame.
Picture Shot(const std::string& content, const std::string& seconds,
             const std::string& scene = "Classroom") {
  const std::filesystem::path xvfbRun = OnPath("xvfb-run");
  if (xvfbRun.empty()) return {};
  app::TempFolder temp("zelvora-shot-");
  const std::filesystem::path file = temp.path() / "shot.png";
  std::vector<std::string> argv = {"/usr/bin/env",
                                   "ASAN_OPTIONS=detect_leaks=0",
                                   xvfbRun.string(),
                                   "-a",
                                   "-s",
                                   "-screen 0 1280x720x24",
                                   ZV_EXECUTABLE,
                                   "play",
                                   "--seconds",
                                   seconds,
                                   "--screenshot",
                                   file.string(),
                                   "--data-dir",
                                   (temp.path() / "data").string()};
  if (content.empty()) {
    argv.insert(argv.end(), {"--scene", scene});
  } else {
    argv.insert(argv.end(), {"--content", content});
  }
  const auto r = zvtest::RunProcess(argv).TimeLimit(150).Run();
  EXPECT_EQ(r.exitCode, 0) << r.Describe();
  Picture picture;
  int channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
  if (!pixels) return {};
  picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 3);
  stbi_image_free(pixels);
  return picture;
}

TEST(Screenshot, TheClassroomShowsTheTeacherAndTheCoinBalance) {
  if (OnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not on PATH";
  const Picture shot = Shot("", "2");
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);
  // The teacher's coral dress: red well above green and blue.
  const int teacher = shot.Count(0, 0, shot.width, shot.height, [](int r, int g, int b) {
    return r > 150 && r > g + 60 && r > b + 50 && g > 40;
  });
  EXPECT_GT(teacher, 150) << "the teacher is on screen";
  // The balance's digits: white text in the coin panel (it never fades with focus mode).
  const int digits = shot.Count(1110, 112, 1260, 168,
                                [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; });
  EXPECT_GT(digits, 40) << "the balance's digits are drawn";
  // The coin: gold in the balance panel under the buttons.
  const int coin = shot.Count(1060, 112, 1260, 168,
                              [](int r, int g, int b) { return r > 200 && g > 140 && b < 90; });
  EXPECT_GT(coin, 200) << "the coin icon is drawn";
}

TEST(Screenshot, EveryFrontEndScreenDrawsItsPanelsAndText) {
  if (OnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not on PATH";
  for (const char* scene : {"Splash", "MainMenu", "LevelSelection", "CharacterSelection"}) {
    const Picture shot = Shot("", "1.5", scene);
    ASSERT_EQ(shot.width, 1280) << scene;
    const int white = shot.Count(0, 0, shot.width, shot.height,
                                 [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; });
    EXPECT_GT(white, 500) << scene << ": its text is drawn";
    std::set<int> greys;
    for (int y = 0; y < shot.height; y += 36) {
      for (int x = 0; x < shot.width; x += 64) greys.insert(shot.At(x, y)[1] / 16);
    }
    EXPECT_GE(greys.size(), 3u) << scene << ": more than a blank screen";
  }
}

TEST(Screenshot, ABoxsShadowDarkensTheFloorBesideIt) {
  if (OnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not on PATH";
  // A grey floor seen from straight above, a box on it and a low sun; the same with the box
  // casting no shadow.
  auto scene = [](bool casts) {
    return nlohmann::json::array(
        {{{"name", "Camera"},
          {"position", {0, 7, 0}},
          {"rotation", {90, 0, 0}},
          {"components", {{{"type", "Camera"}}}}},
         {{"name", "Sun"}, {"rotation", {45, 30, 0}}},
         {{"name", "Floor"},
          {"position", {0, -0.05, 0}},
          {"scale", {20, 0.1, 20}},
          {"components",
           {{{"type", "MeshRenderer"}, {"mesh", "cube"}, {"color", {0.7, 0.7, 0.7, 1}}}}}},
         {{"name", "Box"},
          {"position", {0, 0.75, 0}},
          {"scale", {1, 1.5, 1}},
          {"components", {{{"type", "MeshRenderer"}, {"mesh", "cube"}, {"castShadows", casts}}}}}});
  };
  auto darkFloor = [](const Picture& p) {
    // Pixels well below the lit floor's grey (the box's lit top is brighter than the floor).
    const unsigned char* corner = p.At(40, 40);
    const int lit = corner[1];
    return p.Count(0, 0, p.width, p.height, [lit](int, int g, int) { return g < lit * 0.7; });
  };
  zvtest::TempContent shadowed;
  shadowed.Scene("Main", scene(true));
  zvtest::TempContent plain;
  plain.Scene("Main", scene(false));
  const Picture with = Shot(shadowed.root().string(), "0.5");
  const Picture without = Shot(plain.root().string(), "0.5");
  ASSERT_FALSE(with.rgb.empty());
  ASSERT_FALSE(without.rgb.empty());
  EXPECT_GT(darkFloor(with), 3000) << "a patch of shadow beside the box";
  EXPECT_LT(darkFloor(without), darkFloor(with) / 4) << "no such patch when it casts none";
}

TEST(Screenshot, ALineLaysItsMaterialsPictureAlongTheFloor) {
  if (OnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not on PATH";
  // Seen from straight above: a red line across a grey floor, flat on it as the guidance line
  // lies, in a material with the chevron picture tiled along it, and the same without a picture.
  auto scene = [](bool pictured) {
    nlohmann::json material = {{"asset", pictured ? "arrows.json" : "plain.json"}};
    return nlohmann::json::array(
        {{{"name", "Camera"},
          {"position", {0, 7, 0}},
          {"rotation", {90, 0, 0}},
          {"components", {{{"type", "Camera"}}}}},
         {{"name", "Sun"}, {"rotation", {60, 30, 0}}},
         {{"name", "Floor"},
          {"position", {0, -0.05, 0}},
          {"scale", {20, 0.1, 20}},
          {"components",
           {{{"type", "MeshRenderer"}, {"mesh", "cube"}, {"color", {0.5, 0.5, 0.5, 1}}}}}},
         {{"name", "Line"},
          {"rotation", {90, 0, 0}},
          {"components",
           {{{"type", "LineRenderer"},
             {"positions", {{-3, 0.03, 0}, {3, 0.03, 0}}},
             {"startWidth", 0.6},
             {"endWidth", 0.6},
             {"textureMode", "Tile"},
             {"alignment", "TransformZ"},
             {"material", material}}}}}});
  };
  auto content = [&](bool pictured) {
    auto c = std::make_unique<zvtest::TempContent>();
    c->Asset("arrows.json", {{"type", "Material"},
                             {"shader", "Standard"},
                             {"colors", {{"_Color", {1, 0.15, 0.15, 1}}}},
                             {"texture", "arrows"}});
    c->Asset("plain.json", {{"type", "Material"},
                            {"shader", "Standard"},
                            {"colors", {{"_Color", {1, 0.15, 0.15, 1}}}}});
    c->Scene("Main", scene(pictured));
    return c;
  };
  // Along the screen's middle row: how much of it is red, and how often it turns from light to
  // dark red and back.
  struct Row {
    int red = 0;
    int turns = 0;
  };
  auto along = [](const Picture& p) {
    Row row;
    bool light = false;
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* c = p.At(x, p.height / 2);
      if (c[0] < c[1] + 60 || c[0] < c[2] + 60) continue;
      ++row.red;
      const bool now = c[0] > 200;
      if (now != light && x > 0) ++row.turns;
      light = now;
    }
    return row;
  };
  const auto pictured = content(true);
  const auto plain = content(false);
  const Picture withPicture = Shot(pictured->root().string(), "0.5");
  const Picture withoutPicture = Shot(plain->root().string(), "0.5");
  ASSERT_FALSE(withPicture.rgb.empty());
  ASSERT_FALSE(withoutPicture.rgb.empty());
  const Row a = along(withPicture);
  const Row b = along(withoutPicture);
  EXPECT_GT(a.red, 500) << "the line crosses the screen";
  EXPECT_GT(b.red, 500);
  EXPECT_GE(a.turns, 12) << "chevrons, one per line's width, light and dark in turn";
  EXPECT_LE(b.turns, 2) << "a plain material is one even colour";
}

}  // namespace
