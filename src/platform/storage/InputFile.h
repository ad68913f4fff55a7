#pragma once
// Reading a whole file that came from outside the game (content, scripts, settings files): only
// regular files, never more than a size cap, and never blocking on a pipe or a device that was
// put where a file was expected.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zv {

class InputFile {
 public:
  // Large enough for any scene, asset or recording the game ships; a file beyond it is refused.
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{256} << 20;

  // The whole content of `file`, or nothing with `error` set to why: "file not found", "not a
  // regular file", "larger than N bytes", or the system's reason.
  static std::optional<std::string> Read(const std::filesystem::path& file, std::string& error,
                                         std::size_t maxBytes = kDefaultMaxBytes);
};

}  // namespace zv
