#pragma once
// Crash reports: a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes a report with
// the signal and a backtrace of symbol names into the data folder's "crashes/", then lets the
// signal end the process as it would have. The handler only uses async-signal-safe calls: the
// folder is set up in advance, the stack is walked with libunwind's local unwinder and the text
// is formatted into a fixed buffer, so names stay as the linker spells them. The next start
// makes them readable, logs each report and sends it as one analytics event ("crash").
//
// Report (crash-<unix time>-<pid>.txt):
//   Zelvora crash report
//   signal 11 (SIGSEGV)
//   address 0x0
//   recording /home/me/bug.json        (only while the session is being recorded)
//   #0 0x55d0c2a1b2c3 _ZN4game9SomethingEv+0x13
//   ...

#include <filesystem>
#include <string>

namespace zv {

class AnalyticsService;

class CrashReporter {
 public:
  static constexpr const char* kFolder = "crashes";
  static constexpr const char* kSentSuffix = ".sent";

  // Handles fatal signals from now on, writing into `dataFolder`/crashes (created here). The last
  // call wins. False when the folder cannot be made or the handlers cannot be set.
  static bool Install(const std::filesystem::path& dataFolder);
  // Back to the signals' default actions (tests).
  static void Uninstall();
  // Names `file`, the recording of the session being made, in any report from now on; an empty
  // path ends that. A path too long to keep is left out (false).
  static bool SetRecording(const std::filesystem::path& file);

  // Every report an earlier run left: logged as an error, sent as one analytics event "crash"
  // (parameters "signal" and "report", the report with readable names) and renamed with ".sent"
  // so it goes once. Returns how many were sent.
  static int SendPending(const std::filesystem::path& dataFolder, AnalyticsService& analytics);
  // The report with every "<name>+0x<offset>" of a linker name turned into the readable name.
  [[nodiscard]] static std::string Symbolize(const std::string& report);
};

}  // namespace zv
