#pragma once
// Game progress and screen visits to the analytics service: every text goes through the event-name
// filter and is logged as an event without parameters. Also starts the service (dependency check,
// log level, messaging handlers) when first enabled.

#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"

namespace zv {
enum class DependencyStatus;
struct PushMessage;
}  // namespace zv

namespace game {

class AnalyticsManager : public zv::Behaviour {
 public:
  // The stored instance (the first one created), as is.
  [[nodiscard]] static zv::Ref<AnalyticsManager> Instance() { return instance_; }

  // Logs the filtered text as an event and writes it to the log.
  void LogScreen(const std::string& str);
  // The event name of a text: leading ".", digits and spaces go; spaces become "_"; every run of
  // other characters than ASCII letters, digits and "_" becomes one "_".
  [[nodiscard]] static std::string Filter(std::string_view str);
  // Starts the service: dependency check (its answer continues in OnDependencies), debug logs.
  void InitCrashlytics();
  void OnTokenReceived(const std::string& sender, const std::string& token);
  void OnMessageReceived(const std::string& sender, const zv::PushMessage& message);

 protected:
  void Awake() override;
  void Start() override;

 private:
  static void OnDependencies(zv::DependencyStatus status);

  static zv::Ref<AnalyticsManager> instance_;
};

}  // namespace game
