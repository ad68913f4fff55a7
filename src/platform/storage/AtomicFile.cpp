#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"

namespace zv {
namespace {

AtomicFile::StepHook stepHook = nullptr;

void Step(std::string_view name) {
  if (stepHook != nullptr) stepHook(name);
}

std::string Reason(int err) {
  return std::generic_category().message(err);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// A fresh, unused name next to file: ".<name>.<tag>-<pid>-<n>", hidden from the player's view.
std::filesystem::path SiblingName(const std::filesystem::path& file, std::string_view tag) {
  static std::atomic<unsigned> counter{0};
  std::string name = "." + file.filename().string() + "." + std::string(tag) + "-" +
                     std::to_string(getpid()) + "-" + std::to_string(counter++);
  return FolderOf(file) / name;
}

// Creates a new file next to file and returns its descriptor (-1 with errno set on failure).
int CreateSibling(const std::filesystem::path& file, std::string_view tag, mode_t mode,
                  std::filesystem::path& created) {
  if (tag == "tmp") Step("create temporary");
  for (int attempt = 0; attempt < 100; ++attempt) {
    created = SiblingName(file, tag);
    int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

// Writes every byte; returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

// Writes data into a new sibling of file, flushed to disk and closed. Returns 0 or an errno, with
// step naming what failed; on failure nothing is left behind. Without exactMode the new file gets
// the usual permissions less the umask.
int WriteSibling(const std::filesystem::path& file, std::string_view tag, std::string_view data,
                 std::optional<mode_t> exactMode, std::filesystem::path& created,
                 std::string& step) {
  int fd = CreateSibling(file, tag, exactMode.value_or(0666), created);
  if (fd < 0) {
    step = "creating a temporary file in \"" + FolderOf(file).string() + "\"";
    created.clear();
    return errno;
  }
  int err = 0;
  Step("write temporary");
  if ((err = WriteAll(fd, data)) != 0) {
    step = "writing \"" + created.string() + "\"";
  } else if (exactMode && ::fchmod(fd, *exactMode) != 0) {
    err = errno;
    step = "setting the permissions of \"" + created.string() + "\"";
  } else if (Step("flush temporary"), ::fsync(fd) != 0) {
    err = errno;
    step = "flushing \"" + created.string() + "\" to disk";
  }
  if (::close(fd) != 0 && err == 0) {
    err = errno;
    step = "closing \"" + created.string() + "\"";
  }
  if (err != 0) {
    ::unlink(created.c_str());
    created.clear();
  }
  return err;
}

// Reads a whole open descriptor; returns 0 or an errno.
int ReadAll(int fd, std::string& out) {
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    if (got == 0) {
      return 0;
    }
    out.append(buffer, static_cast<size_t>(got));
  }
}

// Puts the current content of file (a regular file) at backup in one step: a hard link when the
// file system has them, else a copy, made under a temporary name and renamed over the old backup.
int MakeBackup(const std::filesystem::path& file, const std::filesystem::path& backup, mode_t mode,
               std::string& step) {
  std::filesystem::path staged;
  bool linked = false;
  Step("stage backup");
  for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
    staged = SiblingName(file, "bak-tmp");
    if (::link(file.c_str(), staged.c_str()) == 0) {
      linked = true;
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (!linked) {
    std::optional<std::string> old = AtomicFile::Read(file);
    if (!old) {
      step = "reading \"" + file.string() + "\" to back it up";
      return EIO;
    }
    if (int err = WriteSibling(file, "bak-tmp", *old, mode, staged, step); err != 0) {
      return err;
    }
  }
  Step("replace backup");
  if (::rename(staged.c_str(), backup.c_str()) != 0) {
    int err = errno;
    step = "renaming the backup to \"" + backup.string() + "\"";
    ::unlink(staged.c_str());
    return err;
  }
  return 0;
}

}  // namespace

void AtomicFile::SetStepHook(StepHook hook) {
  stepHook = hook;
}

std::filesystem::path AtomicFile::BackupPath(const std::filesystem::path& file) {
  std::filesystem::path backup = file;
  backup += ".bak";
  return backup;
}

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view data, bool keepBackup) {
  auto fail = [&file](const std::string& step, int err) {
    log::Error("could not write \"" + file.string() + "\": " + step + " failed (" + Reason(err) +
               ")");
    return false;
  };

  struct stat old {};
  bool hasOld = ::stat(file.c_str(), &old) == 0;
  if (!hasOld && errno != ENOENT) {
    return fail("looking at the existing file", errno);
  }
  if (hasOld && S_ISDIR(old.st_mode)) {
    return fail("replacing it", EISDIR);
  }
  // A replaced file keeps its permissions.
  std::optional<mode_t> mode;
  if (hasOld) {
    mode = old.st_mode & 07777;
  }

  std::filesystem::path temp;
  std::string step;
  if (int err = WriteSibling(file, "tmp", data, mode, temp, step); err != 0) {
    return fail(step, err);
  }

  if (keepBackup && hasOld && S_ISREG(old.st_mode)) {
    if (int err = MakeBackup(file, BackupPath(file), *mode, step); err != 0) {
      ::unlink(temp.c_str());
      return fail(step, err);
    }
  }

  Step("replace file");
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return fail("renaming \"" + temp.string() + "\" over it", err);
  }

  // The rename only lasts through a power cut once the folder itself is on disk. The new content
  // is in place either way, so a failure here is reported but the write counts as done.
  std::filesystem::path folder = FolderOf(file);
  Step("flush folder");
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 || ::fsync(dirFd) != 0) {
    log::Warning("wrote \"" + file.string() + "\" but could not flush its folder to disk (" +
                 Reason(errno) + ")");
  }
  if (dirFd >= 0) {
    ::close(dirFd);
  }
  return true;
}

bool AtomicFile::Write(const std::filesystem::path& file, std::span<const std::byte> data,
                       bool keepBackup) {
  return Write(file, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
               keepBackup);
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      log::Error("could not read \"" + file.string() + "\" (" + Reason(errno) + ")");
    }
    return std::nullopt;
  }
  std::string content;
  struct stat info {};
  int err = ::fstat(fd, &info) != 0 ? errno : 0;
  if (err == 0 && S_ISDIR(info.st_mode)) {
    err = EISDIR;
  }
  if (err == 0) {
    if (info.st_size > 0) {
      content.reserve(static_cast<size_t>(info.st_size));
    }
    err = ReadAll(fd, content);
  }
  ::close(fd);
  if (err != 0) {
    log::Error("could not read \"" + file.string() + "\" (" + Reason(err) + ")");
    return std::nullopt;
  }
  return content;
}

}  // namespace zv
