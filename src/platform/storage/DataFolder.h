#pragma once
// Where the game keeps the player's files (settings, saves): one folder per user.

#include <filesystem>
#include <optional>

namespace zv {

class World;

class DataFolder {
 public:
  // The data folder of the current world, as the app set it at start; nothing when none was set
  // (tests and tools that keep no files).
  [[nodiscard]] static std::optional<std::filesystem::path> Current();
  // Gives `world` its data folder.
  static void SetCurrent(World& world, std::filesystem::path folder);

  // The folder to use: overrideDir when given (command line, tests), else
  // $XDG_DATA_HOME/zelvora when XDG_DATA_HOME is set to an absolute path, else
  // $HOME/.local/share/zelvora (the account's home from the user database when HOME is unset or
  // relative). The folder and its parents are created; throws std::runtime_error naming the folder
  // and the reason when that is impossible.
  static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overrideDir);
};

}  // namespace zv
