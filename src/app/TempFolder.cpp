/*
 * Owns one folder on disk through path_, where an empty path means there is nothing to delete.
 */
#include "app/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace app {

TempFolder::TempFolder(const std::string& prefix) {
  const std::string pattern =
      (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
  // copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes the folder with mode 0700 under a name nobody else can have taken.
  if (!mkdtemp(name.data())) {
    throw std::filesystem::filesystem_error("cannot create a temporary folder", pattern,
                                            std::error_code(errno, std::generic_category()));
  }
  path_ = name.data();
}

TempFolder::~TempFolder() {
  Remove();
}

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) {
  // A moved-from path may still hold its text, and two owners would then delete the same folder.
  other.path_.clear();
}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

void TempFolder::Remove() noexcept {
  if (path_.empty()) return;
  // Errors go into ec and are dropped, since the destructor must not throw.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  path_.clear();
}

}  // namespace app
