/*
 * Stamps each entry with the clock's time, prints it and passes it to the sinks. One shared state
 * holds the settings, and its mutex is held for the whole write, so entries from different threads
 * do not mix. The clock and the sinks run under that lock, which is not recursive, so they must
 * not call back into the log.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace zv {
namespace {

struct LogState {
  std::mutex mutex;  // the analytics SDK may log from its own thread
  std::function<double()> clock;
  bool stdoutEnabled = true;
  int nextId = 1;
  std::vector<std::pair<int, log::Sink>> sinks;
};

// Created on first use, so logging also works during static initialisation.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Probe:
      return "probe";
    case LogLevel::Runner:
      return "runner";
    case LogLevel::Service:
      return "service";
  }
  return "info";
}

// An entry at 1.5 seconds with level Warning and text "x" gives "1.500 warning x".
std::string FormatLogLine(const LogEntry& entry) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f ", entry.time);
  std::string line = stamp;
  line += LogLevelName(entry.level);
  line += ' ';
  line += entry.text;
  return line;
}

namespace log {

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  LogEntry entry{s.clock ? s.clock() : 0.0, level, std::string(text)};
  if (s.stdoutEnabled) {
    std::string line = FormatLogLine(entry);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    // Flushed per line so that the output survives a later crash.
    std::fflush(stdout);
  }
  for (auto& [id, sink] : s.sinks) sink(entry);
}

void SetClock(std::function<double()> clock) {
  std::lock_guard lock(State().mutex);
  State().clock = std::move(clock);
}

void SetStdoutEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().stdoutEnabled = enabled;
}

int AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids count up and are not reused, so removing a stale id does nothing.
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

}  // namespace log

}  // namespace zv
