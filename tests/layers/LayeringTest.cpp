// The include direction of the layers, read from the sources. The build enforces it too (each layer
// compiles against its own folders and those below); this names every wrong-way include at once.
//
//   base      platform/engine, platform/reflect
//   platform  the other platform/ modules
//   game      core, level, classroom, frontend, ads, services
//   app       app
//
// Inside the game, core (the level's hub and shared data) sits below the folders of the scenes
// (level, classroom, frontend); the game's ad and analytics services are used from both sides.

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const char* const kLayerNames[] = {"base", "platform", "game", "app"};

// The layer of a path relative to src/ ("platform/physics/Collider.h"), or none for paths
// outside the layers (system headers, test support).
std::optional<int> LayerOf(const std::string& path) {
  static const std::regex base(R"(^platform/(engine|reflect)/)");
  static const std::regex platform(R"(^platform/[^/]+/)");
  static const std::regex game(R"(^(core|level|classroom|frontend|ads|services)/)");
  static const std::regex app(R"(^app/)");
  if (std::regex_search(path, base)) return 0;
  if (std::regex_search(path, platform)) return 1;
  if (std::regex_search(path, game)) return 2;
  if (std::regex_search(path, app)) return 3;
  return std::nullopt;
}

// Inside the game layer: core below the scene folders; none for the other folders.
std::optional<int> GameRankOf(const std::string& path) {
  static const std::regex core(R"(^core/)");
  static const std::regex scenes(R"(^(level|classroom|frontend)/)");
  if (std::regex_search(path, core)) return 0;
  if (std::regex_search(path, scenes)) return 1;
  return std::nullopt;
}

// "file:line includes X (layer) from the Y layer" for every include of a higher layer, and
// "file:line includes X from core" for core reaching up into a scene folder.
std::vector<std::string> WrongWayIncludes(const std::string& file, const std::string& text) {
  std::vector<std::string> found;
  const std::optional<int> own = LayerOf(file);
  if (!own) return found;
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    const std::optional<int> target = LayerOf(m[1].str());
    const std::string where = file + ":" + std::to_string(number) + " includes " + m[1].str();
    if (target && *target > *own) {
      found.push_back(where + " (" + kLayerNames[*target] + ") from the " + kLayerNames[*own] +
                      " layer");
      continue;
    }
    const std::optional<int> ownRank = GameRankOf(file);
    const std::optional<int> targetRank = GameRankOf(m[1].str());
    if (ownRank && targetRank && *targetRank > *ownRank) found.push_back(where + " from core");
  }
  return found;
}

TEST(Layering, EveryIncludeGoesDownOrSideways) {
  const fs::path src = fs::path(ZV_SOURCE_DIR) / "src";
  std::vector<std::string> wrong;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    ++files;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    for (std::string& w : WrongWayIncludes(fs::relative(entry.path(), src).string(), text.str())) {
      wrong.push_back(std::move(w));
    }
  }
  ASSERT_GT(files, 0u) << "no sources under " << src;
  EXPECT_THAT(wrong, ::testing::IsEmpty());
}

TEST(Layering, TheCheckTellsTheLayersApart) {
  struct Case {
    const char* file;
    const char* include;
    bool wrong;
  };
  const Case cases[] = {
      {"platform/physics/Collider.cpp", "level/Teacher.h", true},
      {"platform/physics/Collider.cpp", "services/AdsManager.h", true},  // the game's services
      {"platform/desktop/DesktopPlayer.cpp", "platform/services/System.h", false},
      {"platform/engine/World.cpp", "platform/physics/PhysicsWorld.h", true},
      {"platform/reflect/Registry.cpp", "platform/engine/Log.h", false},
      {"level/Teacher.cpp", "app/Runner.h", true},
      {"core/GameManager.cpp", "level/ControllerInputManager.h", true},  // core below the scenes
      {"core/GameManager.cpp", "ads/AddsCalling.h", false},
      {"level/CameraManager.cpp", "core/GameManager.h", false},
      {"classroom/Lesson.cpp", "level/Teacher.h", false},
      {"app/Runner.cpp", "platform/scene/SceneManager.h", false},
      {"level/Teacher.cpp", "Teacher.h", false},  // beside it
  };
  for (const Case& c : cases) {
    const std::string text = std::string("// x\n#include \"") + c.include + "\"\n";
    EXPECT_EQ(!WrongWayIncludes(c.file, text).empty(), c.wrong) << c.file << " -> " << c.include;
  }
  EXPECT_THAT(WrongWayIncludes("platform/input/Input.cpp", "#include \"level/A.h\"\n"),
              ::testing::ElementsAre("platform/input/Input.cpp:1 includes level/A.h (game) from "
                                     "the platform layer"));
}

}  // namespace
