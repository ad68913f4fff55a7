/*
 * Registers a log sink for the object's lifetime and answers queries from the entries it gathered.
 */
#include "platform/engine/LogCapture.h"

namespace zv {

LogCapture::LogCapture()
    : id_(log::AddSink([this](const LogEntry& e) { entries_.push_back(e); })) {}

// The sink holds this object's address, so it has to go before entries_ is destroyed.
LogCapture::~LogCapture() {
  log::RemoveSink(id_);
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
  return Count(level, text) > 0;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  int n = 0;
  for (const auto& e : entries_) n += (e.level == level && e.text == text) ? 1 : 0;
  return n;
}

std::string LogCapture::Dump() const {
  std::string out;
  for (const auto& e : entries_) out += FormatLogLine(e) + "\n";
  return out;
}

}  // namespace zv
