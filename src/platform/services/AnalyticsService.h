#pragma once
// The analytics, crash-report and messaging service as the game uses it: a dependency check with
// a status, a log level, the default app instance, events by name, and the messaging service's
// token and message events. The backend is chosen at start (FileAnalytics for run and play,
// MemoryAnalytics in tests); a world without one gets a FileAnalytics over its data folder, or
// one that only logs when it has none.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zv {

class World;

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

[[nodiscard]] std::string_view DependencyStatusName(DependencyStatus status);

enum class AnalyticsLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

// A push message as the messaging service hands it over.
struct PushMessage {
  std::string from;  // the sender
  nlohmann::json data = nlohmann::json::object();
};

class AnalyticsService {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;

  virtual ~AnalyticsService() = default;

  // Checks, and where it can fixes, what the service needs; `done` gets the status, possibly on
  // another thread and possibly before this returns.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetLogLevel(AnalyticsLogLevel level) = 0;
  // Gets the default app instance; false when there is none.
  virtual bool DefaultApp() = 0;
  // One event; `params` an object of names to values (empty for none). Writes
  // `service analytics-event <name>`.
  virtual void LogEvent(const std::string& name,
                        const nlohmann::json& params = nlohmann::json::object()) = 0;
  // The messaging service's events; a handler stays for the life of the service.
  virtual void OnTokenReceived(TokenHandler handler) = 0;
  virtual void OnMessageReceived(MessageHandler handler) = 0;
  // Returns once every event logged so far is stored for good (a backend that keeps nothing, or
  // stores each event at once, returns at once).
  virtual void Flush() {}

  // The current world's service (made on first use, see above).
  [[nodiscard]] static AnalyticsService& Current();
  static void SetCurrent(World& world, std::unique_ptr<AnalyticsService> service);
};

}  // namespace zv
