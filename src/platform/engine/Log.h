#pragma once
// The game's log: one line per entry, "<real seconds> <level> <text>", on standard output.
// Sinks can be added (tests capture lines with a LogCapture); the clock is the world's real time.

#include <functional>
#include <string>
#include <string_view>

namespace zv {

// Service: what a platform service did for the game (an HTTP request, an analytics event, ...).
enum class LogLevel { Info, Warning, Error, Probe, Runner, Service };

// The level's word as it stands in a log line ("info", "warning", ...).
[[nodiscard]] std::string_view LogLevelName(LogLevel level);

struct LogEntry {
  double time = 0;  // real seconds since start
  LogLevel level = LogLevel::Info;
  std::string text;
};

// Formats an entry exactly as it is written to standard output (no newline).
[[nodiscard]] std::string FormatLogLine(const LogEntry& entry);

namespace log {

using Sink = std::function<void(const LogEntry&)>;

// Writes one entry to every sink.
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
inline void Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
inline void Error(std::string_view text) {
  Write(LogLevel::Error, text);
}
inline void Probe(std::string_view text) {
  Write(LogLevel::Probe, text);
}
inline void Runner(std::string_view text) {
  Write(LogLevel::Runner, text);
}
inline void Service(std::string_view text) {
  Write(LogLevel::Service, text);
}

// Where the time of each entry comes from; without one, entries read 0.
void SetClock(std::function<double()> clock);
// Standard output is a sink by default; tests switch it off to keep their output short.
void SetStdoutEnabled(bool enabled);
// Adds a sink and returns its id for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int id);

}  // namespace log

}  // namespace zv
