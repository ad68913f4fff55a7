// Pictures of the desktop player under a virtual display, checked for what can be told without a
// golden image: the teacher's colours and the HUD's coin balance on the shipped classroom, the
// opening cut-scene and the class monitor's conversation as a player sees them (people with
// faces, the texts drawn, not a blank or black frame), every front-end screen (also in the
// smallest window), footprints on a floor, and a box's shadow darkening the floor beside it.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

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

using zvtest::OnPath;

Picture Load(const std::filesystem::path& file) {
  Picture picture;
  int channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
  if (!pixels) return {};
  picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 3);
  stbi_image_free(pixels);
  return picture;
}

// A run of the shipped classroom with a script; its screenshot steps are named by `shots`
// (real second -> name), and each one also prints `probes` at that moment.
struct ScriptedRun {
  zvtest::RunProcess::Result result;
  std::map<std::string, Picture> shots;

  // The value of the first probe line for `probe` ("Ref.Component.field"), or "".
  [[nodiscard]] std::string Probe(const std::string& probe) const {
    const std::string mark = " probe " + probe + " = ";
    std::stringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
      const size_t at = line.find(mark);
      if (at != std::string::npos) return line.substr(at + mark.size());
    }
    return "";
  }
};

// Plays the shipped `scene` on a virtual screen of `screen` ("1280x720") with a script.
ScriptedRun PlayScene(const std::string& scene, const std::string& screen, nlohmann::json script,
                      const std::map<double, std::string>& shots,
                      const std::vector<nlohmann::json>& probes, double seconds) {
  ScriptedRun run;
  const std::filesystem::path xvfbRun = OnPath("xvfb-run");
  if (xvfbRun.empty()) return run;
  app::TempFolder temp("zelvora-scripted-shot-");
  for (const auto& [at, name] : shots) {
    for (const nlohmann::json& probe : probes) script.push_back({{"at", at}, {"print", probe}});
    script.push_back({{"at", at}, {"screenshot", (temp.path() / (name + ".png")).string()}});
  }
  const std::filesystem::path scriptFile = temp.path() / "shots.script.json";
  std::ofstream(scriptFile) << script.dump(1);
  run.result =
      zvtest::RunProcess({"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0", xvfbRun.string(), "-a",
                          "-s", "-screen 0 " + screen + "x24", ZV_EXECUTABLE, "play", "--scene",
                          scene, "--script", scriptFile.string(), "--seconds",
                          std::to_string(seconds), "--data-dir", (temp.path() / "data").string()})
          .TimeLimit(150)
          .Run();
  for (const auto& [at, name] : shots) run.shots[name] = Load(temp.path() / (name + ".png"));
  return run;
}

ScriptedRun PlayClassroom(nlohmann::json script, const std::map<double, std::string>& shots,
                          const std::vector<nlohmann::json>& probes, double seconds) {
  return PlayScene("Classroom", "1280x720", std::move(script), shots, probes, seconds);
}

// What a player notices first when a frame of play is broken.
void ExpectAPictureOfPeople(const Picture& shot, const std::string& what) {
  ASSERT_EQ(shot.width, 1280) << what;
  ASSERT_EQ(shot.height, 720) << what;
  long sum = 0;
  std::set<int> shades;
  for (int y = 0; y < shot.height; y += 24) {
    for (int x = 0; x < shot.width; x += 32) {
      const unsigned char* p = shot.At(x, y);
      sum += p[0] + p[1] + p[2];
      shades.insert((p[0] / 32) << 6 | (p[1] / 32) << 3 | p[2] / 32);
    }
  }
  const long samples = static_cast<long>(shot.height / 24 + 1) * (shot.width / 32);
  EXPECT_GT(sum / (3 * samples), 60) << what << ": not a black frame";
  EXPECT_GE(shades.size(), 12u) << what << ": more than a blank frame";
  // Faces and hands: skin tones, warm and light, red above green above blue.
  const int skin = shot.Count(0, 0, shot.width, shot.height, [](int r, int g, int b) {
    return r > 150 && r > g + 15 && g > b + 10 && r - b < 150 && g > 90;
  });
  EXPECT_GT(skin, 150) << what << ": people's faces and hands are on screen";
}

// The teacher's coral dress: red well above green and blue.
int TeacherPixels(const Picture& shot) {
  return shot.Count(0, 0, shot.width, shot.height, [](int r, int g, int b) {
    return r > 150 && r > g + 60 && r > b + 50 && g > 40;
  });
}

int WhiteIn(const Picture& shot, int x0, int y0, int x1, int y1) {
  return shot.Count(x0, y0, x1, y1,
                    [](int r, int g, int b) { return r > 225 && g > 225 && b > 225; });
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
  return Load(file);
}

// A camera looking straight down from `height` on a 20 m floor of one colour under a sun pitched
// `sunPitch` degrees; a test adds what it photographs on the floor.
nlohmann::json FloorSeenFromAbove(double height, double sunPitch, const nlohmann::json& color) {
  return nlohmann::json::array(
      {{{"name", "Camera"},
        {"position", {0, height, 0}},
        {"rotation", {90, 0, 0}},
        {"components", {{{"type", "Camera"}}}}},
       {{"name", "Sun"}, {"rotation", {sunPitch, 30, 0}}},
       {{"name", "Floor"},
        {"position", {0, -0.05, 0}},
        {"scale", {20, 0.1, 20}},
        {"components", {{{"type", "MeshRenderer"}, {"mesh", "cube"}, {"color", color}}}}}});
}

// Plays a content folder holding `scene` alone, as its one scene "Main".
Picture ShotOf(const nlohmann::json& scene, const std::string& seconds) {
  zvtest::TempContent content;
  content.Scene("Main", scene);
  return Shot(content.root().string(), seconds);
}

TEST(Screenshot, TheClassroomShowsTheTeacherAndTheCoinBalance) {
  if (OnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not on PATH";
  const Picture shot = Shot("", "2");
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);
  EXPECT_GT(TeacherPixels(shot), 150) << "the teacher is on screen";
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

// The front end in the smallest window the game is played in, its first-start help closed: each
// screen's buttons and labels are drawn and the teacher is shown where the screen has her.
TEST(Screenshot, TheFrontEndScreensReadInASmallWindow) {
  if (OnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not on PATH";
  struct Case {
    const char* what;
    const char* scene;
    std::vector<const char*> clicks;  // after the help card's Ok
    std::array<int, 4> label;         // where white text must be: x0, y0, x1, y1
    std::function<bool(int, int, int)> colour;
    std::array<int, 4> coloured;  // where that colour must be
    bool teacher;
  };
  const auto green = [](int r, int g, int b) { return g > 130 && g > r + 40 && g > b + 20; };
  const auto blue = [](int r, int g, int b) { return b > 150 && b > r + 60 && b > g + 20; };
  const auto dark = [](int r, int g, int b) { return r < 60 && g < 70 && b < 90; };
  const Case cases[] = {{"the main menu's Play button",
                         "MainMenu",
                         {},
                         {{250, 135, 390, 180}},
                         green,
                         {{250, 135, 390, 180}},
                         true},
                        {"the level grid",
                         "LevelSelection",
                         {},
                         {{75, 120, 155, 160}},
                         blue,
                         {{75, 100, 155, 180}},
                         false},
                        {"the outfit tabs and items",
                         "CharacterSelection",
                         {},
                         {{320, 50, 630, 80}},
                         blue,
                         {{480, 95, 620, 160}},
                         true},
                        {"the not-enough-coins card",
                         "CharacterSelection",
                         {"Canvas/DressPanel/Item3", "Canvas/D_button"},
                         {{180, 120, 460, 150}},
                         dark,
                         {{180, 100, 460, 180}},
                         false}};
  for (const Case& c : cases) {
    nlohmann::json script = {{{"at", 0.6}, {"click", "Canvas/Tutorial/Card/Ok"}}};
    double at = 1.0;
    for (const char* click : c.clicks) script.push_back({{"at", at += 0.3}, {"click", click}});
    const ScriptedRun run =
        PlayScene(c.scene, "640x360", script, {{at + 0.8, "shot"}}, {}, at + 1.2);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << ": " << run.result.Describe();
    const Picture& shot = run.shots.at("shot");
    ASSERT_EQ(shot.width, 640) << c.what;
    ASSERT_EQ(shot.height, 360) << c.what;
    const auto& [x0, y0, x1, y1] = c.label;
    EXPECT_GT(WhiteIn(shot, x0, y0, x1, y1), 30) << c.what << ": its label is drawn";
    const auto& [cx0, cy0, cx1, cy1] = c.coloured;
    const int area = (cx1 - cx0) * (cy1 - cy0);
    EXPECT_GT(shot.Count(cx0, cy0, cx1, cy1, c.colour), area / 3) << c.what << ": its panel";
    if (c.teacher) {
      EXPECT_GT(TeacherPixels(shot), 100) << c.what << ": the teacher";
    }
  }
}

TEST(Screenshot, TheOpeningCutsceneShowsTheTeacherAndItsSkipButton) {
  if (OnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not on PATH";
  // The cut-scene runs eight game seconds from about the first; at four real seconds it plays
  // however slowly the machine draws (a frame counts at most a tenth of a second).
  const ScriptedRun run = PlayClassroom(
      nlohmann::json::array(), {{4.0, "cutscene"}},
      {{{"ref", "Timelines"}, {"component", "TimelineManager"}, {"field", "IsTimelinePlaying"}}},
      4.5);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.Describe();
  ASSERT_EQ(run.Probe("Timelines.TimelineManager.IsTimelinePlaying"), "true") << run.result.out;
  const Picture& shot = run.shots.at("cutscene");
  ExpectAPictureOfPeople(shot, "the cut-scene");
  EXPECT_GT(TeacherPixels(shot), 150) << "the teacher walking in";
  EXPECT_GT(WhiteIn(shot, 1080, 620, 1250, 690), 40) << "the skip button's label";
}

TEST(Screenshot, TheConversationShowsTheClassMonitorAndTheTexts) {
  if (OnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not on PATH";
  // The opening cut-scene is skipped while it plays, then the class monitor starts talking.
  const nlohmann::json script = nlohmann::json::parse(R"([
    { "at": 4, "click": "HUD/SkipCutscene" },
    { "at": 6, "call": { "ref": "Activities/GreetTheClass/Talk", "component": "DialogueTrigger",
                         "call": "TriggerDialogue" } }
  ])");
  const ScriptedRun run = PlayClassroom(
      script, {{10.0, "conversation"}},
      {{{"ref", "DialogueManager"}, {"component", "DialogueManager"}, {"field", "isDialoging"}},
       {{"ref", "HUD/DialogueBox/Sentence"}, {"component", "Text"}, {"field", "text"}}},
      10.5);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.Describe();
  ASSERT_EQ(run.Probe("DialogueManager.DialogueManager.isDialoging"), "true") << run.result.out;
  ASSERT_NE(run.Probe("HUD/DialogueBox/Sentence.Text.text"), "\"\"") << run.result.out;
  const Picture& shot = run.shots.at("conversation");
  ExpectAPictureOfPeople(shot, "the conversation");
  // The box, dark over the room, with the speaker's name and the sentence in white.
  const int box = shot.Count(200, 640, 700, 690,
                             [](int r, int g, int b) { return r < 60 && g < 60 && b < 80; });
  EXPECT_GT(box, 5000) << "the dialogue box";
  const int name = shot.Count(200, 505, 830, 555, [](int r, int g, int b) {
    return r > 200 && g > 170 && r > b + 60;  // the speaker's colour, a warm yellow
  });
  EXPECT_GT(name, 60) << "the speaker's name";
  EXPECT_GT(WhiteIn(shot, 200, 550, 1080, 640), 60) << "the sentence";
}

TEST(Screenshot, FootprintsShowOnTheFloor) {
  if (OnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not on PATH";
  // A light floor seen from above, with prints laid one after another by a system whose -z faces
  // up (as a step lays them); the same floor with the system switched off.
  auto scene = [](bool printing) {
    nlohmann::json objects = FloorSeenFromAbove(3, 60, {0.85, 0.8, 0.7, 1});
    objects.push_back(
        {{"name", "Steps"},
         {"active", printing},
         {"position", {0, 0.01, 0}},
         {"rotation", {90, 0, 0}},
         {"components", {{{"type", "ParticleSystem"}, {"look", "Mark"}, {"rateOverTime", 1}}}}});
    return objects;
  };
  auto dark = [](const Picture& p) {
    return p.Count(0, 0, p.width, p.height,
                   [](int r, int g, int b) { return r < 150 && g < 140 && b < 130; });
  };
  const Picture with = ShotOf(scene(true), "1.5");
  const Picture without = ShotOf(scene(false), "1.5");
  ASSERT_FALSE(with.rgb.empty());
  ASSERT_FALSE(without.rgb.empty());
  EXPECT_GT(dark(with), 400) << "a shoe print on the floor";
  EXPECT_LT(dark(without), 50) << "a bare floor";
}

TEST(Screenshot, ABoxsShadowDarkensTheFloorBesideIt) {
  if (OnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not on PATH";
  // A grey floor seen from straight above, a box on it and a low sun; the same with the box
  // casting no shadow.
  auto scene = [](bool casts) {
    nlohmann::json objects = FloorSeenFromAbove(7, 45, {0.7, 0.7, 0.7, 1});
    objects.push_back(
        {{"name", "Box"},
         {"position", {0, 0.75, 0}},
         {"scale", {1, 1.5, 1}},
         {"components", {{{"type", "MeshRenderer"}, {"mesh", "cube"}, {"castShadows", casts}}}}});
    return objects;
  };
  auto darkFloor = [](const Picture& p) {
    // Pixels well below the lit floor's grey (the box's lit top is brighter than the floor).
    const unsigned char* corner = p.At(40, 40);
    const int lit = corner[1];
    return p.Count(0, 0, p.width, p.height, [lit](int, int g, int) { return g < lit * 0.7; });
  };
  const Picture with = ShotOf(scene(true), "0.5");
  const Picture without = ShotOf(scene(false), "0.5");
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
    nlohmann::json objects = FloorSeenFromAbove(7, 60, {0.5, 0.5, 0.5, 1});
    objects.push_back({{"name", "Line"},
                       {"rotation", {90, 0, 0}},
                       {"components",
                        {{{"type", "LineRenderer"},
                          {"positions", {{-3, 0.03, 0}, {3, 0.03, 0}}},
                          {"startWidth", 0.6},
                          {"endWidth", 0.6},
                          {"textureMode", "Tile"},
                          {"alignment", "TransformZ"},
                          {"material", material}}}}});
    return objects;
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
