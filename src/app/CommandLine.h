#pragma once
// The zelvora executable's command line: `run` (headless, scripted), `check` (validate content)
// and `play`. Every subcommand takes --content DIR and --data-dir DIR.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace app {

class CommandLine {
 public:
  // Parses the arguments and runs the subcommand; returns the exit code (see ExitCode.h).
  static int Main(int argc, char** argv);

  // "KEY=INT" of --set; nothing (and `error` set) when it is not that.
  [[nodiscard]] static std::optional<std::pair<std::string, int>> ParseSetting(
      std::string_view text, std::string& error);
  // "WxH" of --screen [Limits: 1 <= W, H <= 16384].
  [[nodiscard]] static std::optional<std::pair<int, int>> ParseScreen(std::string_view text,
                                                                      std::string& error);
  // The content folder of the source tree beside the executable (<exe>/../../content) when there
  // is one, else ./content.
  [[nodiscard]] static std::filesystem::path DefaultContent();
};

}  // namespace app
