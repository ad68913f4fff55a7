// The region lookup against loopback echo and geolocation services.

#include "services/GetRegion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/services/PlatformSettings.h"
#include "platform/storage/Prefs.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

namespace game {
namespace {

constexpr int kBefore = 7;  // a value no lookup writes, so "kept" is visible

// An isRussia equal to kBefore doubles as the mark of a failed lookup: the test then expects
// exactly one Error entry in the log, and none for the other rows.
struct Case {
  const char* what;
  const char* echo;  // the echo service's reply body; nullptr: the echo service is unreachable
  int geoStatus;
  const char* geoBody;
  int isRussia;  // the setting afterwards
  // 2 when the echo reply was accepted and geolocation was asked, 1 when the lookup stopped at the
  // echo service.
  int requests;  // HTTP requests made
};

class GetRegionCases : public ::testing::TestWithParam<Case> {};

// Runs the component in a scene against both loopback services, then compares the stored setting,
// the number of requests and the number of errors with the row.
TEST_P(GetRegionCases, StoresTheAnswerOrKeepsThePreviousValue) {
  const Case& c = GetParam();
  zv::LogCapture log;
  // The handlers run on the server's threads, so geoPaths is touched only under this lock.
  std::mutex mutex;
  std::vector<std::string> geoPaths;
  zvtest::LoopbackServer server;
  server->Get("/ip", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(c.echo ? c.echo : "", "text/plain");
  });
  // The pattern accepts whatever follows /geo/, so a wrongly built path is recorded and fails the
  // comparison below instead of ending in a 404.
  server->Get(R"(/geo/.*)", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    geoPaths.push_back(req.path);
    res.status = c.geoStatus;
    res.set_content(c.geoBody, "application/json");
  });
  server.Start();

  zvtest::TestWorld tw;
  zv::PlatformSettings settings;
  settings.region.ipEcho = c.echo ? server.Url("/ip") : zvtest::ClosedPortUrl("/ip");
  settings.region.geolocation = server.Url("/geo/");
  zv::PlatformSettings::SetCurrent(tw.world(), settings);
  // Set before the scene loads, so that a later value other than 7 can only come from the lookup.
  zv::Prefs::SetInt("IsRussia", kBefore);
  tw.Load(R"([ { "name": "Region", "components": [ { "type": "GetRegion" } ] } ])"_json);
  tw.Seconds(1.9);
  EXPECT_EQ(log.Entries().size(), 0u) << "nothing is asked before 2 s of real time";

  // The replies arrive over real sockets, so the wait is bounded by the wall clock and not by a
  // number of frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // A failed lookup leaves the setting at 7, so the setting alone would never end the wait; an
  // Error entry ends it too.
  const auto finished = [&] {
    for (const auto& e : log.Entries()) {
      if (e.level == zv::LogLevel::Error) return true;
    }
    return zv::Prefs::GetInt("IsRussia") != kBefore;
  };
  while (!finished() && std::chrono::steady_clock::now() < deadline) {
    tw.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  tw.Frames(2);
  EXPECT_EQ(zv::Prefs::GetInt("IsRussia"), c.isRussia) << c.what << "\n" << log.Dump();
  int requests = 0;
  for (const auto& e : log.Entries()) requests += e.text.starts_with("http GET ") ? 1 : 0;
  EXPECT_EQ(requests, c.requests) << c.what << "\n" << log.Dump();
  const bool failed = c.isRussia == kBefore;
  int errors = 0;
  for (const auto& e : log.Entries()) errors += e.level == zv::LogLevel::Error;
  EXPECT_EQ(errors, failed ? 1 : 0) << c.what << "\n" << log.Dump();
  std::lock_guard lock(mutex);
  if (c.requests == 2) {
    ASSERT_EQ(geoPaths.size(), 1u);
    // The address sits between the configured base and /json/. The row whose echo ends in a line
    // break expects this same path, so the break must be trimmed first.
    EXPECT_EQ(geoPaths[0], "/geo/203.0.113.7/json/");
  }
}

// Only the exact text "Russia" stores 1. A body that parses as an object but lacks that text
// stores 0, even with status 429, while an unparsable body or a JSON array keeps 7.
INSTANTIATE_TEST_SUITE_P(
    Replies, GetRegionCases,
    ::testing::Values(
        Case{"Russia", "203.0.113.7", 200, R"({"country_name": "Russia", "ip": "x"})", 1, 2},
        Case{"a longer name", "203.0.113.7", 200, R"({"country_name": "Russian Federation"})", 0,
             2},
        Case{"lower case", "203.0.113.7", 200, R"({"country_name": "russia"})", 0, 2},
        Case{"another country", "203.0.113.7", 200, R"({"country_name": "Estonia"})", 0, 2},
        Case{"no country_name", "203.0.113.7", 200, R"({"status": "fail"})", 0, 2},
        Case{"an error reply that parses", "203.0.113.7", 429, R"({"error": true})", 0, 2},
        Case{"a country_name that is no text", "203.0.113.7", 200, R"({"country_name": 7})", 0, 2},
        Case{"an unparsable body", "203.0.113.7", 200, "<html>busy</html>", kBefore, 2},
        Case{"JSON that is no object", "203.0.113.7", 200, R"(["Russia"])", kBefore, 2},
        Case{"the echo's line end", "203.0.113.7\n", 200, R"({"country_name": "Russia"})", 1, 2},
        Case{"an echo that is not an address", "evil.example.org/x?", 200,
             R"({"country_name": "Russia"})", kBefore, 1},
        Case{"an echo that walks up the path", "../../admin", 200, R"({"country_name": "Russia"})",
             kBefore, 1},
        Case{"a refused connection", nullptr, 200, "", kBefore, 1}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores here, so "lower case" becomes
      // "lowercase". Two descriptions that differ only in spaces or punctuation would collide.
      std::string name;
      for (char ch : std::string(info.param.what)) {
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      }
      return name;
    });

}  // namespace
}  // namespace game
