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
  // process holds it or the lock file cannot be made. In a folder this process may not write to
  // (a read-only disk or folder) an existing lock file is still locked, read-only; where there is
  // none, the lock holds nothing, since this copy cannot write anything there either.
  static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder,
                                              std::string& error);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;  // -1: a folder without a lock file that this process cannot write to
};

}  // namespace zv
