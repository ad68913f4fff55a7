#pragma once
// How a recorded session started: the first step of its recording, { "at": 0, "recording": {
// "seed": 42, "dt": 0.016666666666666666, "scene": "MainMenu", "settings": { "coin": 10 },
// "files": { "Tarvik.Data": "<base64>" }, "adsWaitForPlayer": true } }. `zelvora run` takes these for the replay (the command line's
// own --seed, --dt and --scene still win), so the replay starts where the session started.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/reflect/ReadContext.h"

namespace app {

class RecordedSession {
 public:
  // The step kind of the header.
  static constexpr const char* kKind = "recording";

  // The seed of the session's random generator.
  uint64_t seed = 1;
  // Real seconds per frame [Limits: 0 < dt <= 10]; every frame of the session was this long.
  double dt = 1.0 / 60.0;
  // The start scene.
  std::string scene;
  // The settings store as the session found it, written before the replay's first frame.
  std::vector<std::pair<std::string, int>> settings;
  // Files of the data folder as the session found them (the save), by plain file name, with
  // their bytes [Limits: at most kMaxFileBytes each].
  std::vector<std::pair<std::string, std::string>> files;
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;
  // Whether full-screen ads waited for the player to close them (the desktop window) instead of
  // closing by themselves.
  bool adsWaitForPlayer = false;

  // The header's body.
  [[nodiscard]] zv::Json ToJson() const;
  // Reads a header's body found at `path`; nothing after reporting every problem through ctx.
  [[nodiscard]] static std::optional<RecordedSession> Parse(const zv::Json& body,
                                                            const std::string& path,
                                                            zv::ReadContext& ctx);
};

}  // namespace app
