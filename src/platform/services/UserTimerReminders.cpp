/*
 * Builds argument lists for systemd-run and systemctl and runs them through ChildProcess. Each
 * reminder gets its own unit name under a shared prefix, and cancelling matches on that prefix, so
 * no list of reminders is kept and timers from earlier runs are reached too.
 */
#include "platform/services/UserTimerReminders.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/services/ChildProcess.h"

namespace zv {
namespace {

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string all = path;
  size_t start = 0;
  // With "/bin:/usr/bin" (13 characters) start goes 0, 5, 14, and 14 ends the loop. Empty entries
  // are skipped, not taken as the current folder.
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    const std::string dir = all.substr(start, end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool UserTimerReminders::Available() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || runtime[0] != '/') return false;
  std::error_code ec;
  // The error_code overload makes a failed lookup count as absent instead of throwing.
  if (!std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", ec)) {
    return false;
  }
  return OnPath("systemd-run") && OnPath("systemctl") && OnPath("notify-send");
}

std::vector<std::string> UserTimerReminders::ScheduleCommand(const std::string& unit,
                                                             const std::string& title,
                                                             const std::string& text,
                                                             double delaySeconds) {
  // Rounded to whole seconds, at least 1: 89.6 gives 90, while 0.2 or a negative delay gives 1.
  const long seconds = std::max(1L, std::lround(delaySeconds));
  // "--" ends the options of notify-send, so a text that starts with "-" stays a text.
  return {"systemd-run",
          "--user",
          "--quiet",
          "--collect",
          "--unit=" + unit,
          "--on-active=" + std::to_string(seconds) + "s",
          "--timer-property=AccuracySec=1s",
          "notify-send",
          "--",
          title,
          text};
}

std::vector<std::string> UserTimerReminders::CancelCommand() {
  std::vector<std::string> command = {"systemctl", "--user", "stop", kUnitPrefix};
  // systemctl expands the star itself, so the pattern works without a shell.
  command.back() += "*.timer";
  return command;
}

bool UserTimerReminders::Schedule(const std::string& title, const std::string& text,
                                  double delaySeconds, std::string& why) {
  static std::atomic<int> counter{0};
  // The time separates runs, the process id separates games started within the same second, and
  // the counter separates calls within one process.
  const std::string unit = kUnitPrefix + std::to_string(std::time(nullptr)) + "-" +
                           std::to_string(getpid()) + "-" + std::to_string(counter++);
  return ChildProcess::Run(ScheduleCommand(unit, title, text, delaySeconds), why) == 0;
}

void UserTimerReminders::CancelAll() {
  std::string why;
  ChildProcess::Run(CancelCommand(), why);
}

}  // namespace zv
