/*
 * Records events in call order, and passes a raised token or message to its handlers in
 * subscription order before the raising call returns.
 */
#include "platform/services/MemoryAnalytics.h"

#include "platform/engine/Log.h"

namespace zv {

void MemoryAnalytics::LogEvent(const std::string& name, const nlohmann::json& params) {
  log::Service("analytics-event " + name);
  events.push_back({name, params});
}

void MemoryAnalytics::RaiseToken(const std::string& token) {
  for (const auto& h : tokenHandlers_) h(token);
}

void MemoryAnalytics::RaiseMessage(const PushMessage& message) {
  for (const auto& h : messageHandlers_) h(message);
}

}  // namespace zv
