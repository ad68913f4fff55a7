#include "platform/services/FileAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/services/SystemClock.h"
#include "platform/services/SystemServices.h"

namespace zv {
namespace {

// Appends one whole line with a single write, so concurrent runs never interleave lines. Returns
// the descriptor written through (for the fsync), or -1 with `why`.
int AppendLine(const std::filesystem::path& file, const std::string& line, std::string& why) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  const ssize_t written = write(fd, line.data(), line.size());
  if (written != static_cast<ssize_t>(line.size())) {
    why = written < 0 ? std::strerror(errno) : "the disk took only part of the line";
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
