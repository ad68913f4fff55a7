#pragma once
// The game's log: one line per entry, "<real seconds> <level> <text>", on standard output.
// Sinks can be added (tests capture lines with LogCapture); the clock is the world's real time.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// Collects every entry written while it lives (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] const std::vector<LogEntry>& Entries() const { return entries_; }
  // True when an entry of this level has exactly this text.
  [[nodiscard]] bool Has(LogLevel level, std::string_view text) const;
  // Number of entries of this level and text.
  [[nodiscard]] int Count(LogLevel level, std::string_view text) const;
  // Texts of every entry, one per line, as FormatLogLine writes them.
  [[nodiscard]] std::string Dump() const;
  void Clear() { entries_.clear(); }

 private:
  int id_;
  std::vector<LogEntry> entries_;
};

}  // namespace zv
