#pragma once
// The analytics backend of run and play: every event is one JSON line appended to
// analytics.jsonl in the data folder ({"time": unix seconds, "event": name, "params": {...}}),
// on disk before LogEvent returns. The dependency check answers at once: available when the
// file can be written (or no file is kept), else UnavailablePermission. This desktop has no push
// service: the token is a fresh random one per run, handed to a token handler when it subscribes;
// messages never arrive.

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace zv {

class FileAnalytics : public AnalyticsService {
 public:
  static constexpr const char* kFile = "analytics.jsonl";

  // Without a folder, events are only logged.
  explicit FileAnalytics(std::optional<std::filesystem::path> dataFolder);

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void SetLogLevel(AnalyticsLogLevel level) override { level_ = level; }
  bool DefaultApp() override { return true; }
  void LogEvent(const std::string& name, const nlohmann::json& params) override;
  void OnTokenReceived(TokenHandler handler) override;
  void OnMessageReceived(MessageHandler handler) override;

  [[nodiscard]] AnalyticsLogLevel logLevel() const { return level_; }

 private:
  std::optional<std::filesystem::path> file_;
  AnalyticsLogLevel level_ = AnalyticsLogLevel::Info;
  bool writeErrorLogged_ = false;
  std::vector<MessageHandler> messageHandlers_;
};

}  // namespace zv
