#pragma once
// The analytics backend for tests: keeps every event in memory, answers the dependency check with
// a status the test chooses, and lets the test raise the messaging events.

#include <optional>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace zv {

class MemoryAnalytics : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    nlohmann::json params;
  };

  DependencyStatus status = DependencyStatus::Available;
  std::vector<Event> events;
  std::optional<AnalyticsLogLevel> logLevel;
  int defaultAppCalls = 0;

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
    done(status);
  }
  void SetLogLevel(AnalyticsLogLevel level) override { logLevel = level; }
  bool DefaultApp() override {
    ++defaultAppCalls;
    return true;
  }
  void LogEvent(const std::string& name, const nlohmann::json& params) override;
  void OnTokenReceived(TokenHandler handler) override { tokenHandlers_.push_back(handler); }
  void OnMessageReceived(MessageHandler handler) override { messageHandlers_.push_back(handler); }

  [[nodiscard]] size_t tokenHandlers() const { return tokenHandlers_.size(); }
  [[nodiscard]] size_t messageHandlers() const { return messageHandlers_.size(); }
  void RaiseToken(const std::string& token);
  void RaiseMessage(const PushMessage& message);

 private:
  std::vector<TokenHandler> tokenHandlers_;
  std::vector<MessageHandler> messageHandlers_;
};

}  // namespace zv
