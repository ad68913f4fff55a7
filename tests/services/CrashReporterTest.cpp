// A child process that dies of a fatal signal leaves a report; the next start sends it.

#include "platform/services/CrashReporter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/services/MemoryAnalytics.h"
#include "storage/TempDir.h"

namespace {

using zv::storage_test::TempDir;

// Some checks below spell this path out in their expected text, so a change here has to be made
// there too. It contains a space, which the report must carry through whole.
constexpr const char* kRecordingPath = "/tmp/zelvora session/bug.json";

// Kept out of line so that it has a stack frame of its own and its name appears in the report. The
// volatile target keeps the compiler from dropping the write.
[[gnu::noinline]] void CrashHere() {
  volatile int* nowhere = nullptr;
  *nowhere = 42;
}

// Forks a child that installs the reporter and then runs `crash`; returns its wait status.
int CrashChild(const TempDir& dir, void (*crash)()) {
  // The child leaves through _exit, which skips the exit handlers and stream flushing it inherited
  // from the test process. The codes 3 and 4, and 5 in a test below, tell which step ended it when
  // no signal did.
  const pid_t pid = fork();
  if (pid == 0) {
    if (!zv::CrashReporter::Install(dir.Path())) _exit(3);
    crash();
    _exit(4);  // the crash did not happen
  }
  int status = 0;
  // Blocks until the child is gone, so its report is complete before a test reads it.
  waitpid(pid, &status, 0);
  return status;
}

std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  // With the error code a missing folder gives an empty list and not an exception. The order of
  // the entries is unspecified.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path());
  return out;
}

// The address sanitizer handles a segmentation fault itself, before the crash reporter's handler.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerTakesSegfaults = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check is nested because a compiler without __has_feature could not parse the call, even
// behind a defined() on the same line.
constexpr bool kSanitizerTakesSegfaults = true;
#else
constexpr bool kSanitizerTakesSegfaults = false;
#endif
#else
constexpr bool kSanitizerTakesSegfaults = false;
#endif

TEST(CrashReporter, ADeadChildLeavesAReportThatTheNextStartSendsOnce) {
  if (kSanitizerTakesSegfaults) GTEST_SKIP() << "the address sanitizer reports the fault first";
  TempDir dir;
  const int status = CrashChild(dir, &CrashHere);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
  // The handler writes its report and still lets the signal end the process, so the parent sees
  // the true cause.
  EXPECT_EQ(WTERMSIG(status), SIGSEGV) << "the report must not swallow the signal";

  const auto reports = Files(dir / "crashes");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].filename().string().starts_with("crash-"));
  const std::string report = zv::storage_test::ReadBytes(reports[0]);
  // Address 0x0 is the null pointer that CrashHere writes through.
  EXPECT_TRUE(report.starts_with("Zelvora crash report\nsignal 11 (SIGSEGV)\naddress 0x0\n"))
      << report;
  // The file may still hold the linker's form of the name, so just the bare word is looked for.
  // The copy that is sent has been made readable, hence the parentheses in the later check.
  EXPECT_NE(report.find("CrashHere"), std::string::npos) << report;

  zv::LogCapture log;
  zv::MemoryAnalytics analytics;
  EXPECT_EQ(zv::CrashReporter::SendPending(dir.Path(), analytics), 1);
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].name, "crash");
  EXPECT_EQ(analytics.events[0].params["signal"], "signal 11 (SIGSEGV)");
  const std::string sent = analytics.events[0].params["report"];
  EXPECT_NE(sent.find("CrashHere()"), std::string::npos) << "names are readable\n" << sent;
  EXPECT_TRUE(log.Has(zv::LogLevel::Error,
                      "crash report from an earlier run: " + reports[0].filename().string() +
                          ": signal 11 (SIGSEGV)"))
      << log.Dump();
  // Once only.
  EXPECT_EQ(zv::CrashReporter::SendPending(dir.Path(), analytics), 0);
  // Sending uses the report up: a second call returns 0 and adds no event.
  EXPECT_EQ(analytics.events.size(), 1u);
}

TEST(CrashReporter, AnAbortIsReportedToo) {
  TempDir dir;
  // No skip is needed here, as the sanitizer flag concerns segmentation faults. The lambda
  // captures nothing, which lets it convert to the plain function pointer CrashChild takes.
  const int status = CrashChild(dir, [] { std::abort(); });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  const auto reports = Files(dir / "crashes");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(zv::storage_test::ReadBytes(reports[0]).find("signal 6 (SIGABRT)"), std::string::npos);
}

// While a session is recorded its report says where, so the crash can be replayed; after the
// recording ends, reports no longer name it.
TEST(CrashReporter, AReportNamesTheRecordingBeingMade) {
  TempDir dir;
  const int status = CrashChild(dir, [] {
    // Runs in the child after Install; exit code 5 marks a refused path.
    if (!zv::CrashReporter::SetRecording(kRecordingPath)) _exit(5);
    std::abort();
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
  const auto reports = Files(dir / "crashes");
  ASSERT_EQ(reports.size(), 1u);
  const std::string report = zv::storage_test::ReadBytes(reports[0]);
  // The line stands right before the first stack frame, and the path is written without quotes.
  EXPECT_NE(report.find("\nrecording /tmp/zelvora session/bug.json\n#0 "), std::string::npos)
      << report;
  zv::MemoryAnalytics analytics;
  zv::LogCapture log;
  ASSERT_EQ(zv::CrashReporter::SendPending(dir.Path(), analytics), 1);
  EXPECT_TRUE(log.Has(zv::LogLevel::Error,
                      "crash report from an earlier run: " + reports[0].filename().string() +
                          ": signal 6 (SIGABRT); the session is recorded in " + kRecordingPath))
      << log.Dump();
  EXPECT_NE(analytics.events[0].params["report"].get<std::string>().find(
                "recording /tmp/zelvora session/bug.json"),
            std::string::npos);

  // A fresh folder, so that the second child's report is the only one found.
  TempDir after;
  CrashChild(after, [] {
    zv::CrashReporter::SetRecording(kRecordingPath);
    // An empty path ends the recording.
    zv::CrashReporter::SetRecording({});
    std::abort();
  });
  const auto later = Files(after / "crashes");
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(zv::storage_test::ReadBytes(later[0]).find("recording"), std::string::npos);
  // A path the handler's buffer cannot hold is refused rather than cut.
  EXPECT_FALSE(zv::CrashReporter::SetRecording("/" + std::string(2000, 'x')));
  // Clearing is accepted, and it leaves no recording set in the test process for later tests.
  EXPECT_TRUE(zv::CrashReporter::SetRecording({}));
}

TEST(CrashReporter, SymbolizeMakesLinkerNamesReadable) {
  EXPECT_EQ(zv::CrashReporter::Symbolize("signal 11 (SIGSEGV)\n"
                                         "#0 0x55d0 _ZN4game11GameManager6UpdateEv+0x13\n"
                                         "#1 0x55d1 main+0x20\n"
                                         "#2 0x55d2 ??\n"),
            "signal 11 (SIGSEGV)\n"
            "#0 0x55d0 game::GameManager::Update()+0x13\n"
            "#1 0x55d1 main+0x20\n"
            "#2 0x55d2 ??\n");
}

}  // namespace
