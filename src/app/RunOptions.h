#pragma once
// How the runner is started: the values of `zelvora run` (headless) and of `zelvora play` (the
// same loop in the desktop window, or headless paced to real time where there is no display).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Real time is a sum of frame deltas: a time reached within this much counts as reached, so a run
// of --seconds 0.5 ends on, and a script step at 0.5 runs in, the frame that reads 0.49999999.
inline constexpr double kTimeTolerance = 1e-6;

struct RunOptions {
  static constexpr double kMaxDt = 10.0;  // the longest frame, in real seconds

  std::filesystem::path content = "content";
  std::filesystem::path dataDir;                  // settings.db and the game's files live here
  std::optional<std::filesystem::path> platform;  // service settings; default content/platform.json
  std::optional<std::string> scene;               // default: the first scene of project.json
  std::optional<std::filesystem::path> script;
  std::optional<double> seconds;  // real seconds to run; with neither limit: until quit
  std::optional<long long> frames;
  double dt = 1.0 / 60.0;  // real seconds per frame [Limits: 0 < dt <= 10]
  std::vector<std::pair<std::string, int>> settings;  // written before the first frame
  std::optional<std::pair<int, int>> screen;          // overrides project.json's screen size
  uint64_t seed = 1;
  bool paced = false;    // sleep between frames to keep to real time (the player)
  bool desktop = false;  // open the desktop window; without a display, run headless and paced
  std::optional<std::filesystem::path> screenshot;  // desktop: a PNG of the frame at the end
  // Records the session's input to this runner script; frames are then all `dt` long.
  std::optional<std::filesystem::path> record;
  // What the command line set itself; a recording replayed by `script` supplies the rest (its
  // seed, frame length and start scene, and no length: it ends with its own quit step).
  struct Given {
    bool seed = false;
    bool dt = false;
    bool length = false;  // --seconds or --frames
  } given;
};

}  // namespace app
