#pragma once
// The analytics backend of run and play: every event is one JSON line appended to
// analytics.jsonl in the data folder ({"time": unix seconds, "event": name, "params": {...}}),
// in the file before LogEvent returns, so a game that is killed loses none. A game killed in the
// middle of that write leaves the line unfinished; the next append drops it before writing. The
// fsync that makes a line last through a power cut runs on a worker thread, as it may wait
// milliseconds on a busy disk; Flush (and the destructor) waits for it. The dependency check
// answers at once: available when the file can be written (or no file is kept), else
// UnavailablePermission. This desktop has no push service: the token is a fresh random one per
// run, handed to a token handler when it subscribes; messages never arrive.

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/services/AnalyticsService.h"
#include "platform/services/FileSyncWorker.h"

namespace zv {

class FileAnalytics : public AnalyticsService {
 public:
  static constexpr const char* kFile = "analytics.jsonl";

  // Without a folder, events are only logged.
  explicit FileAnalytics(std::optional<std::filesystem::path> dataFolder);
  ~FileAnalytics() override;
  FileAnalytics(const FileAnalytics&) = delete;
  FileAnalytics& operator=(const FileAnalytics&) = delete;

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void SetLogLevel(AnalyticsLogLevel level) override { level_ = level; }
  bool DefaultApp() override { return true; }
  void LogEvent(const std::string& name, const nlohmann::json& params) override;
  void OnTokenReceived(TokenHandler handler) override;
  void OnMessageReceived(MessageHandler handler) override;
  void Flush() override;

  [[nodiscard]] AnalyticsLogLevel logLevel() const { return level_; }

 private:
  // Logged once a service: the first time an event cannot be written or synced.
  void ReportWriteError(const std::string& why);

  std::optional<std::filesystem::path> file_;
  AnalyticsLogLevel level_ = AnalyticsLogLevel::Info;
  bool writeErrorLogged_ = false;
  FileSyncWorker sync_;
  std::vector<MessageHandler> messageHandlers_;
};

}  // namespace zv
