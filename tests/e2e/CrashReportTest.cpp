// A report an earlier run left in the data folder is logged and sent when the game starts.

#include <gtest/gtest.h>

#include "storage/TempDir.h"
#include "support/RunProcess.h"

namespace {

// Plants a crash report in a fresh data folder, runs the game for a single frame and checks the
// log, the analytics file and the report's new name. One frame is enough because the report is
// handled at time 0.000.
TEST(CrashReportTest, TheNextStartLogsAndSendsALeftReport) {
  zv::storage_test::TempDir dir;
  std::filesystem::create_directories(dir / "crashes");
  zv::storage_test::WriteBytes(dir / "crashes" / "crash-1700000000-42.txt",
                               "Zelvora crash report\nsignal 11 (SIGSEGV)\naddress 0x0\n"
                               "#0 0x1 _ZN4game11GameManager6UpdateEv+0x13\n");
  const auto r =
      zvtest::RunProcess::Zelvora({"run", "--frames", "1", "--data-dir", dir.Path().string()})
          .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  EXPECT_NE(r.out.find("0.000 error crash report from an earlier run: crash-1700000000-42.txt: "
                       "signal 11 (SIGSEGV)\n0.000 service analytics-event crash\n"),
            std::string::npos)
      << r.out;
  const std::string sent = zv::storage_test::ReadBytes(dir / "analytics.jsonl");
  // The planted report holds the mangled symbol, so finding the readable name proves that it was
  // demangled before being sent.
  EXPECT_NE(sent.find("game::GameManager::Update()+0x13"), std::string::npos) << sent;
  EXPECT_TRUE(std::filesystem::exists(dir / "crashes" / "crash-1700000000-42.txt.sent"));
}

}  // namespace
