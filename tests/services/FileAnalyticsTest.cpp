#include "platform/services/FileAnalytics.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "storage/TempDir.h"

namespace {

using zv::storage_test::TempDir;

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::istringstream in(zv::storage_test::ReadBytes(file));
  std::vector<nlohmann::json> out;
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(FileAnalytics, EveryEventIsOneLineAppendedToTheFile) {
  TempDir dir;
  zv::LogCapture log;
  zv::FileAnalytics first(dir.Path());
  first.LogEvent("In_MainMenu", nlohmann::json::object());
  first.LogEvent("crash", {{"report", "line one\nline two"}});
  // A later start appends to what is there.
  zv::FileAnalytics second(dir.Path());
  second.LogEvent("In_Level_Selection", nlohmann::json::object());
  const auto lines = Lines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "In_MainMenu");
  EXPECT_TRUE(lines[0]["params"].empty());
  EXPECT_GT(lines[0]["time"].get<double>(), 1.7e9);
  EXPECT_EQ(lines[1]["params"]["report"], "line one\nline two");
  EXPECT_EQ(lines[2]["event"], "In_Level_Selection");
  EXPECT_EQ(log.Count(zv::LogLevel::Service, "analytics-event In_MainMenu"), 1);
}

TEST(FileAnalytics, AnUnwritableFolderIsUnavailableAndLoggedOnce) {
  TempDir dir;
  zv::storage_test::WriteBytes(dir / "blocker", "a file where the folder should be");
  zv::LogCapture log;
  zv::FileAnalytics analytics(dir / "blocker");
  zv::DependencyStatus status = zv::DependencyStatus::Available;
  analytics.CheckAndFixDependencies([&](zv::DependencyStatus s) { status = s; });
  EXPECT_EQ(status, zv::DependencyStatus::UnavailablePermission);
  analytics.LogEvent("a", nlohmann::json::object());
  analytics.LogEvent("b", nlohmann::json::object());
  int errors = 0;
  for (const auto& e : log.Entries()) errors += e.level == zv::LogLevel::Error;
  EXPECT_EQ(errors, 1) << log.Dump();
  EXPECT_TRUE(log.Has(zv::LogLevel::Service, "analytics-event b"));
}

}  // namespace
