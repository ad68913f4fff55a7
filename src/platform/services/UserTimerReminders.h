#pragma once
// Reminders that fire after the game has quit: each is a transient timer of the user's service
// manager that shows a desktop notification when it elapses. Commands are started without a
// shell; the texts travel as single arguments.

#include <string>
#include <vector>

namespace zv {

class UserTimerReminders {
 public:
  static constexpr const char* kUnitPrefix = "zelvora-reminder-";

  // True when the user's service manager runs and the commands needed are installed.
  [[nodiscard]] static bool Available();

  // Schedules one; false (with `why`) when the service manager refused.
  static bool Schedule(const std::string& title, const std::string& text, double delaySeconds,
                       std::string& why);
  // Stops every reminder this game scheduled.
  static void CancelAll();

  // The commands, for tests: `unit` must be letters, digits and "-".
  [[nodiscard]] static std::vector<std::string> ScheduleCommand(const std::string& unit,
                                                                const std::string& title,
                                                                const std::string& text,
                                                                double delaySeconds);
  [[nodiscard]] static std::vector<std::string> CancelCommand();
};

}  // namespace zv
