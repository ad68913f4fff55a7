// The measurement hits as a loopback measurement service receives them.

#include "services/MeasurementTracker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "ads/AddIds.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/services/PlatformSettings.h"
#include "services/GoogleAnalytics.h"
#include "support/LoopbackServer.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// Gives each test a GoogleAnalytics tracker that sends to a loopback server. The server thread
// stores each request in received_ under mutex_, while the test thread runs the frames that let
// the client finish.
class MeasurementTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_->Get("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      received_.push_back(req);
      res.set_content("GIF89a", "image/gif");
    });
    server_.Start();
    zv::ContentErrors errors;
    auto settings = zv::PlatformSettings::Parse(zvtest::TempContent::DefaultPlatform(), errors);
    ASSERT_TRUE(settings);
    settings->measurement.endpoint = server_.Url();
    AddIds::Fill(*settings);
    // Set after Fill, which would overwrite it, and before the scene loads, because the tracker
    // copies the name when it is first enabled.
    AddIds::AppName = "Zelv\u00f6ra & Co";  // a name that needs escaping
    zv::PlatformSettings::SetCurrent(tw_.world(), *settings);
    tw_.Load(R"([ { "name": "Tracker", "components": [ { "type": "GoogleAnalytics" } ] } ])"_json);
    tw_.Frames(1);
    tracker_ = tw_.Get<GoogleAnalytics>("Tracker");
    // The first frame gives the tracker a generated id, so the fixed one has to be set after it.
    // Its space and slash also need escaping.
    tracker_->clientID = "device 42/x";
  }

  // Runs frames until the server has seen `n` requests and the client has settled.
  std::vector<httplib::Request> Await(size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      tw_.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      std::lock_guard lock(mutex_);
      // The server stores a request before the client has its reply, so the received count alone
      // could end the wait before the log entry exists.
      if (received_.size() >= n && LoggedHits() >= n) break;
    }
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can read it while the server keeps
    // running.
    return received_;
  }
  // Counts the requests the client has finished, failed ones included, since those are logged with
  // the same prefix.
  size_t LoggedHits() const {
    size_t n = 0;
    for (const auto& e : log_.Entries()) n += e.text.starts_with("http GET ") ? 1 : 0;
    return n;
  }

  zv::LogCapture log_;
  zvtest::LoopbackServer server_;
  zvtest::TestWorld tw_;
  GoogleAnalytics* tracker_ = nullptr;
  std::mutex mutex_;
  std::vector<httplib::Request> received_;
};

TEST_F(MeasurementTrackerTest, AScreenViewCarriesEveryParameterInOrder) {
  tracker_->LogScreen("All_Ads_Failed & more");
  auto hits = Await(1);
  ASSERT_EQ(hits.size(), 1u) << log_.Dump();
  // The raw target pins both order and escaping: the two UTF-8 bytes of the accented letter become
  // %C3%B6, a space %20, an ampersand %26 and a slash %2F.
  const std::string expected =
      "/collect?v=1&ul=6en-us&t=appview&sr=1280x720&an=Zelv%C3%B6ra%20%26%20Co&a=448166238"
      "&tid=UA-123456789-01&aid=com.quindle.zelvora&cid=device%2042%2Fx&_u=.sB&av=21"
      "&_v=ma1b3&cd=All_Ads_Failed%20%26%20more&qt=2500&z=185";
  EXPECT_EQ(hits[0].target, expected);
  const std::pair<const char*, const char*> params[] = {
      {"v", "1"},
      {"ul", "6en-us"},
      {"t", "appview"},
      {"sr", "1280x720"},
      {"an", "Zelv\u00f6ra & Co"},
      {"a", "448166238"},
      {"tid", "UA-123456789-01"},
      {"aid", "com.quindle.zelvora"},
      {"cid", "device 42/x"},
      {"_u", ".sB"},
      {"av", "21"},
      {"_v", "ma1b3"},
      {"cd", "All_Ads_Failed & more"},
      {"qt", "2500"},
      {"z", "185"},
  };
  for (const auto& [key, value] : params) EXPECT_EQ(hits[0].get_param_value(key), value) << key;
  // With the values above matched, equal counts mean that no further parameter was sent.
  EXPECT_EQ(hits[0].params.size(), std::size(params));
  EXPECT_TRUE(log_.Has(zv::LogLevel::Service, "http GET " + server_.Url() + expected + " -> 200"))
      << log_.Dump();
}

// The parameters ec and ea stand where cd stood in a screen view. The ul value differs as well:
// en-us here, 6en-us there.
TEST_F(MeasurementTrackerTest, AnEventHitSwapsTheTitleForCategoryAndAction) {
  tracker_->LogEvent("Ads", "Rewarded shown");
  auto hits = Await(1);
  ASSERT_EQ(hits.size(), 1u) << log_.Dump();
  EXPECT_EQ(hits[0].target,
            "/collect?v=1&ul=en-us&t=event&sr=1280x720&an=Zelv%C3%B6ra%20%26%20Co&a=448166238"
            "&tid=UA-123456789-01&aid=com.quindle.zelvora&cid=device%2042%2Fx&_u=.sB&av=21"
            "&_v=ma1b3&ec=Ads&ea=Rewarded%20shown&qt=2500&z=185");
  EXPECT_FALSE(hits[0].has_param("cd"));
}

TEST_F(MeasurementTrackerTest, AFailedHitIsDroppedQuietly) {
  // Changes a copy of the settings after the tracker has loaded, which works because the endpoint
  // in force when the hit is sent is the one used.
  zv::PlatformSettings settings = zv::PlatformSettings::Current();
  settings.measurement.endpoint = zvtest::ClosedPortUrl();
  zv::PlatformSettings::SetCurrent(tw_.world(), settings);
  tracker_->LogScreen("RU");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Await would run to its deadline here, because the server never receives this hit; the log is
  // the only sign that it is over.
  while (LoggedHits() == 0 && std::chrono::steady_clock::now() < deadline) {
    tw_.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(LoggedHits(), 1u);
  EXPECT_NE(log_.Entries().back().text.find(" -> error "), std::string::npos) << log_.Dump();
  // A lost hit leaves its " -> error " text in the log, but not at Error level.
  for (const auto& e : log_.Entries()) EXPECT_NE(e.level, zv::LogLevel::Error) << e.text;
}

}  // namespace
}  // namespace game
