#pragma once
// One copy of the game at a time per data folder: a second one writing the same settings and
// saves would overwrite the first one's progress. The lock is an advisory lock on a file in the
// folder, held while this object lives and let go by the system when the process ends, however
// it ends.

#include <filesystem>
#include <memory>
#include <string>

namespace zv {

class DataFolderLock {
 public:
  // The name of the lock file inside the data folder.
  static constexpr const char* kFileName = "zelvora.lock";

  // Takes the lock of `folder` (which must exist); nothing, with `error` saying why, when another
  // process holds it or the lock file cannot be made.
  static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder,
                                              std::string& error);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace zv
