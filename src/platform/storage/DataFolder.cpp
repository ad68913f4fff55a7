/*
 * Settles where the player's files go and lets a world remember the answer. Resolve picks a path
 * and creates it on disk but registers nothing; SetCurrent stores a path in a World as a
 * CurrentFolder service, and Current reads it back. That type is private to this code, so Current
 * finds nothing until SetCurrent has run for the current world.
 */
#include "platform/storage/DataFolder.h"

#include "platform/engine/World.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace zv {
namespace {

// The world service that remembers the folder.
struct CurrentFolder {
  std::filesystem::path folder;
};

constexpr const char* kFolderName = "zelvora";

// An environment variable that holds an absolute path, or nothing.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // An empty value counts as unset too, since its first character is the terminator.
  if (value == nullptr || value[0] != '/') {
    return std::nullopt;
  }
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> HomeFolder() {
  if (auto home = AbsoluteEnv("HOME")) {
    return home;
  }
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit, hence the fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are tested.
  // pw_dir points into buffer and must be copied before that goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return std::filesystem::path(found->pw_dir);
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& overrideDir) {
  std::filesystem::path folder;
  if (overrideDir) {
    folder = *overrideDir;
  } else if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) {
    folder = *xdg / kFolderName;
  } else if (auto home = HomeFolder()) {
    folder = *home / ".local" / "share" / kFolderName;
  } else {
    throw std::runtime_error(
        "cannot find a folder for the game's data: neither XDG_DATA_HOME nor HOME is an absolute "
        "path and the account has no home folder");
  }
  // Only overrideDir can be empty here, as the other branches append kFolderName.
  if (folder.empty()) {
    throw std::runtime_error("the data folder given is an empty path");
  }

  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The last test keeps a reason reported by is_directory itself from being replaced by "not a
  // directory".
  if (!error && !std::filesystem::is_directory(folder, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) {
    throw std::runtime_error("cannot create the data folder \"" + folder.string() +
                             "\": " + error.message());
  }
  return folder;
}

std::optional<std::filesystem::path> DataFolder::Current() {
  World* world = World::TryCurrent();
  const CurrentFolder* current = world ? world->GetService<CurrentFolder>() : nullptr;
  if (!current) return std::nullopt;
  return current->folder;
}

void DataFolder::SetCurrent(World& world, std::filesystem::path folder) {
  world.SetService(std::make_unique<CurrentFolder>(CurrentFolder{std::move(folder)}));
}

}  // namespace zv
