#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zv {

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder,
                                                     std::string& error) {
  const std::filesystem::path file = folder / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0 && (errno == EROFS || errno == EACCES)) {
    // A folder (or lock file) this copy may not write to: an existing lock file is locked through
    // a read-only descriptor, which conflicts all the same. Without one there is nothing to lock,
    // and nothing to fear: a copy that cannot write there cannot spoil another one's progress
    // (the settings and the save say themselves that they cannot be kept).
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
  }
  if (fd < 0) {
    error = "cannot make the lock file \"" + file.string() + "\" (" + std::strerror(errno) + ")";
    return nullptr;
  }
  int rc = 0;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int why = errno;
    ::close(fd);
    error = why == EWOULDBLOCK
                ? "the data folder \"" + folder.string() +
                      "\" is in use by another copy of the game; close it first"
                : "cannot lock \"" + file.string() + "\" (" + std::strerror(why) + ")";
    return nullptr;
  }
  // The holder's process id, for whoever looks at the file; the lock itself is what counts.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace zv
