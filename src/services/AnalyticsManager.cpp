/*
 * Turns free text into event names and sends them to the analytics service, echoing each name to
 * the log. Awake claims the shared instance, then Start asks the service to check its
 * dependencies. The answer arrives in OnDependencies, which hooks up the token and message
 * handlers only when the status is Available. LogScreen does not wait for that answer.
 */
#include "services/AnalyticsManager.h"

#include "core/InstanceLookup.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"
#include "platform/services/AnalyticsService.h"

namespace game {

zv::Ref<AnalyticsManager> AnalyticsManager::instance_;

namespace {

bool IsTrimmedLead(char c) {
  return c == '.' || c == ' ' || (c >= '0' && c <= '9');
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

void AnalyticsManager::Awake() {
  StoreIfNone(instance_, this);
}

void AnalyticsManager::Start() {
  InitCrashlytics();
}

// Trims first, then maps the rest in one pass: "1. Level 5!" loses "1. " and becomes "Level_5_".
// Text made only of dots, digits and spaces gives an empty name.
std::string AnalyticsManager::Filter(std::string_view str) {
  size_t start = 0;
  while (start < str.size() && IsTrimmedLead(str[start])) ++start;
  std::string out;
  // Each remaining input byte adds at most one character, so the string never has to grow beyond
  // this.
  out.reserve(str.size() - start);
  bool inRun = false;  // inside a run of replaced characters
  for (size_t i = start; i < str.size(); ++i) {
    // A space has become "_" before the run replacement, so it is a name character here.
    const char c = str[i] == ' ' ? '_' : str[i];
    if (IsNameChar(c)) {
      out += c;
      // A space ends a run as a letter does, so "a--b" gives "a_b" but "a- b" gives "a__b".
      inRun = false;
    } else if (!inRun) {
      out += '_';
      inRun = true;
    }
  }
  return out;
}

void AnalyticsManager::LogScreen(const std::string& str) {
  const std::string name = Filter(str);
  zv::AnalyticsService::Current().LogEvent(name);
  zv::log::Info(name);
}

void AnalyticsManager::InitCrashlytics() {
  zv::AnalyticsService& service = zv::AnalyticsService::Current();
  service.CheckAndFixDependencies(&AnalyticsManager::OnDependencies);
  service.SetLogLevel(zv::AnalyticsLogLevel::Debug);
}

// The answer may come on another thread: it only subscribes handlers and logs. The handlers go
// through the stored instance, so a destroyed manager takes nothing down with it.
void AnalyticsManager::OnDependencies(zv::DependencyStatus status) {
  // With any other status no handler is subscribed and the default app is not requested.
  if (status != zv::DependencyStatus::Available) {
    zv::log::Error("Could not resolve all Firebase dependencies: " +
                   std::string(zv::DependencyStatusName(status)));
    return;
  }
  zv::AnalyticsService& service = zv::AnalyticsService::Current();
  service.DefaultApp();
  service.OnTokenReceived([](const std::string& token) {
    if (auto self = Instance()) self->OnTokenReceived("", token);
  });
  service.OnMessageReceived([](const zv::PushMessage& message) {
    if (auto self = Instance()) self->OnMessageReceived("", message);
  });
}

void AnalyticsManager::OnTokenReceived(const std::string&, const std::string&) {
  zv::log::Info("Received FCM Registration Token: ");
}

void AnalyticsManager::OnMessageReceived(const std::string&, const zv::PushMessage& message) {
  zv::log::Info("Received FCM a new message from: " + message.from);
}

ZV_REGISTER_COMPONENT(AnalyticsManager, "AnalyticsManager",
                      operation("LogScreen", &AnalyticsManager::LogScreen),
                      operation("InitCrashlytics", &AnalyticsManager::InitCrashlytics));

}  // namespace game
