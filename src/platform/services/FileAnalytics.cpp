#include "platform/services/FileAnalytics.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/engine/Log.h"
#include "platform/services/SystemClock.h"
#include "platform/services/SystemServices.h"

namespace zv {
namespace {

// Where the last whole line of the file ends: the size without an unfinished line that a run
// killed in the middle of its write (or a full disk) left at the end. -1 when it cannot be read.
off_t EndOfLastLine(int fd, off_t size) {
  constexpr off_t kChunk = 4096;
  char buf[kChunk];
  for (off_t end = size; end > 0;) {
    const off_t start = end > kChunk ? end - kChunk : 0;
    const ssize_t got = pread(fd, buf, static_cast<size_t>(end - start), start);
    if (got != end - start) return -1;
    for (ssize_t i = got - 1; i >= 0; --i) {
      if (buf[i] == '\n') return start + i + 1;
    }
    end = start;
  }
  return 0;
}

// Appends one whole line with a single write, under the file's lock so that concurrent runs never
// interleave lines. Whatever unfinished line is found at the end is dropped first, so the event
// after it is not glued to it; a line this write leaves unfinished is taken back at once. Returns
// the descriptor written through (for the fsync), or -1 with `why`.
int AppendLine(const std::filesystem::path& file, const std::string& line, std::string& why) {
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  flock(fd, LOCK_EX);
  struct stat st {};
  off_t end = fstat(fd, &st) == 0 ? st.st_size : -1;
  if (end > 0) {
    const off_t whole = EndOfLastLine(fd, end);
    if (whole >= 0 && whole < end && ftruncate(fd, whole) == 0) {
      log::Warning(file.string() + ": dropped an unfinished last line (" +
                   std::to_string(end - whole) + " bytes) an interrupted run left");
      end = whole;
    }
  }
  const ssize_t written = write(fd, line.data(), line.size());
  const bool ok = written == static_cast<ssize_t>(line.size());
  if (!ok) {
    why = written < 0 ? std::strerror(errno) : "the disk took only part of the line";
    if (written > 0 && end >= 0) (void)ftruncate(fd, end);
  }
  flock(fd, LOCK_UN);
  if (!ok) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

FileAnalytics::FileAnalytics(std::optional<std::filesystem::path> dataFolder) {
  if (dataFolder) file_ = *dataFolder / kFile;
}

FileAnalytics::~FileAnalytics() {
  FileAnalytics::Flush();
}

void FileAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  DependencyStatus status = DependencyStatus::Available;
  if (file_) {
    std::error_code ec;
    std::filesystem::create_directories(file_->parent_path(), ec);
    const int fd = open(file_->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
      status = DependencyStatus::UnavailablePermission;
    } else {
      close(fd);
    }
  }
  done(status);
}

void FileAnalytics::LogEvent(const std::string& name, const nlohmann::json& params) {
  log::Service("analytics-event " + name);
  if (!file_) return;
  const nlohmann::json line = {{"time", SystemClock::Now()},
                               {"event", name},
                               {"params", params.is_object() ? params : nlohmann::json::object()}};
  std::string why;
  const int fd = AppendLine(
      *file_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", why);
  if (fd >= 0) sync_.Hand(fd);
  if (why.empty()) why = sync_.TakeError();
  if (!why.empty()) ReportWriteError(why);
}

void FileAnalytics::Flush() {
  sync_.Flush();
  if (std::string why = sync_.TakeError(); !why.empty()) ReportWriteError(why);
}

void FileAnalytics::ReportWriteError(const std::string& why) {
  if (!writeErrorLogged_) log::Error(file_->string() + ": cannot record analytics: " + why);
  writeErrorLogged_ = true;
}

void FileAnalytics::OnTokenReceived(TokenHandler handler) {
  if (handler) handler(SystemServices::RandomHexId());
}

void FileAnalytics::OnMessageReceived(MessageHandler handler) {
  messageHandlers_.push_back(std::move(handler));
}

}  // namespace zv
