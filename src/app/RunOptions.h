#pragma once
// How the headless runner is started: the values of `zelvora run` (and of `zelvora play`, which
// runs the same loop paced to real time).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct RunOptions {
  std::filesystem::path content = "content";
  std::filesystem::path dataDir;     // settings.db and the game's files live here
  std::optional<std::string> scene;  // default: the first scene of project.json
  std::optional<std::filesystem::path> script;
  std::optional<double> seconds;  // real seconds to run; with neither limit: until quit
  std::optional<long long> frames;
  double dt = 1.0 / 60.0;  // real seconds per frame [Limits: 0 < dt <= 10]
  std::vector<std::pair<std::string, int>> settings;  // written before the first frame
  std::optional<std::pair<int, int>> screen;          // overrides project.json's screen size
  uint64_t seed = 1;
  bool paced = false;  // sleep between frames to keep to real time (the player)
};

}  // namespace app
