#include "platform/services/FileAnalytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "storage/TempDir.h"
#include "support/KillAtStep.h"

namespace {

using zv::storage_test::TempDir;

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::istringstream in(zv::storage_test::ReadBytes(file));
  std::vector<nlohmann::json> out;
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

int Mentions(const zv::LogCapture& log, zv::LogLevel level, std::string_view text) {
  int n = 0;
  for (const auto& e : log.Entries())
    n += e.level == level && e.text.find(text) != std::string::npos;
  return n;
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

// The game's thread hands each line to the file itself; only the fsync waits for a worker. So
// every event is in the file, whole and in the order logged, the moment LogEvent returns, while
// two services on one file (two runs) still write whole lines between each other's.
TEST(FileAnalytics, EventsAreInTheFileWholeAndInOrderWhenLogEventReturns) {
  TempDir dir;
  zv::LogCapture log;
  zv::FileAnalytics game(dir.Path());
  zv::FileAnalytics other(dir.Path());
  const std::string longText(1000, 'x');
  for (int i = 0; i < 120; ++i) {
    (i % 5 == 4 ? other : game)
        .LogEvent("event", {{"i", i}, {"text", i % 7 == 0 ? longText : "line\nbreak"}});
    const std::string bytes = zv::storage_test::ReadBytes(dir / "analytics.jsonl");
    ASSERT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), i + 1);
    const size_t last = bytes.rfind('\n', bytes.size() - 2);
    EXPECT_EQ(nlohmann::json::parse(
                  bytes.substr(last == std::string::npos ? 0 : last + 1))["params"]["i"],
              i);
  }
  const auto lines = Lines(dir / "analytics.jsonl");
  for (int i = 0; i < 120; ++i) {
    EXPECT_EQ(lines[i]["params"]["text"], i % 7 == 0 ? longText : "line\nbreak") << i;
  }
  game.Flush();
  other.Flush();
  EXPECT_EQ(Mentions(log, zv::LogLevel::Error, "cannot record analytics"), 0) << log.Dump();
}

// A game killed at any moment (nothing flushed, no destructor run) leaves every event it logged
// whole and in order. One killed in the middle of a write may leave that line unfinished; the
// next run drops it, so its own first event is not glued to it and the file reads line by line.
TEST(FileAnalytics, AKilledGameLeavesEveryLoggedEventWhole) {
  for (int killAfter : {0, 3, 50, 400}) {
    TempDir dir;
    ASSERT_TRUE(zvtest::KillAtStep(killAfter, [&](const auto& reached) {
      zv::log::SetStdoutEnabled(false);
      zv::FileAnalytics analytics(dir.Path());
      for (int i = 0;; ++i) {
        analytics.LogEvent(
            "event", {{"i", i}, {"pad", std::string(static_cast<size_t>(i % 13) * 700, 'p')}});
        reached(i);
      }
    })) << "the child logged and was killed";
    zv::FileAnalytics(dir.Path()).LogEvent("next run", nlohmann::json::object());
    std::vector<nlohmann::json> lines;
    ASSERT_NO_THROW(lines = Lines(dir / "analytics.jsonl")) << "killed after " << killAfter;
    ASSERT_GT(lines.size(), static_cast<size_t>(killAfter + 1)) << "killed after " << killAfter;
    for (size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i]["params"]["i"], i);
    EXPECT_EQ(lines.back()["event"], "next run");
  }
}

// What an interrupted run may leave at the end of the file, and what the next event finds.
TEST(FileAnalytics, AnUnfinishedLastLineIsDroppedBeforeTheNextEvent) {
  const std::string whole = R"({"time":1,"event":"a","params":{}})"
                            "\n";
  const std::string cut = R"({"time":2,"event":"b","par)";
  const std::string longCut = "{\"pad\":\"" + std::string(9000, 'p');
  struct Case {
    const char* what;
    std::string before;
    std::string kept;
    bool warned;
  };
  const Case cases[] = {
      {"whole lines", whole + whole, whole + whole, false},
      {"a line cut short after whole ones", whole + cut, whole, true},
      {"a long line cut short", whole + longCut, whole, true},
      {"nothing but a cut line", cut, "", true},
      {"an empty file", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    zv::storage_test::WriteBytes(dir / "analytics.jsonl", c.before);
    zv::LogCapture log;
    zv::FileAnalytics(dir.Path()).LogEvent("next", nlohmann::json::object());
    const std::string after = zv::storage_test::ReadBytes(dir / "analytics.jsonl");
    ASSERT_GT(after.size(), c.kept.size());
    EXPECT_EQ(after.substr(0, c.kept.size()), c.kept);
    EXPECT_EQ(nlohmann::json::parse(after.substr(c.kept.size()))["event"], "next");
    EXPECT_EQ(Mentions(log, zv::LogLevel::Warning, "dropped an unfinished last line"),
              c.warned ? 1 : 0)
        << log.Dump();
  }
}

}  // namespace
