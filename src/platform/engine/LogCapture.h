#pragma once
// A sink that keeps the log's entries in memory, so tests can ask what was written.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace zv {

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
