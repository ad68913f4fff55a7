// The simulated ad network: outcomes after their latency, the full-screen event flow, and events
// that never arrive inside the call that caused them.

#include "platform/services/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "support/TestWorld.h"

namespace zv {
namespace {

// Each test builds its own log capture, world and network, so no ad state carries over. The events
// of three formats are flattened to one text line apiece in events_, which lets a test compare
// content and order with plain strings.
class SimulatedAdNetworkTest : public ::testing::Test {
 protected:
  SimulatedAdNetworkTest() : network_(tw_->AddSystem<SimulatedAdNetwork>(Settings())) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
      for (AdEvent e :
           {AdEvent::Loaded, AdEvent::LoadFailed, AdEvent::Displayed, AdEvent::DisplayFailed,
            AdEvent::Hidden, AdEvent::RewardReceived, AdEvent::RevenuePaid}) {
        // The format and event are captured by value because the loop variables are gone by the
        // time an event fires.
        network_.Subscribe(f, e, [this, f, e](const AdEventArgs& a) {
          // A line is the format name, the event's number, the unit id and, only for a non-zero
          // error code, the error text, as in "rewarded 1 rv Error 204: No Fill". The number is
          // the enumerator's value, so renumbering AdEvent changes the strings the tests expect.
          events_.push_back(std::string(AdFormatName(f)) + " " +
                            std::to_string(static_cast<int>(e)) + " " + a.adUnitId +
                            (a.error.code ? " " + a.error.ToString() : ""));
        });
      }
    }
  }
  static SimulatedAdNetwork::Settings Settings() {
    SimulatedAdNetwork::Settings s;
    s.latency = 0.5;
    s.closeAfter = 2;
    return s;
  }
  // The ad lines written so far, without the "ad " prefix.
  std::vector<std::string> AdLines() const {
    std::vector<std::string> out;
    for (const auto& e : log_.Entries()) {
      // The level is checked as well as the prefix, so a line of another level that happens to
      // start with "ad " is left out.
      if (e.level == LogLevel::Service && e.text.starts_with("ad "))
        out.push_back(e.text.substr(3));
    }
    return out;
  }

  // Declared before the world so that it already captures while the world and the network are
  // built, and outlives both.
  LogCapture log_;
  zvtest::TestWorld tw_;
  // Must stay below tw_: members are initialised in declaration order, and this reference comes
  // from a call on tw_.
  SimulatedAdNetwork& network_;
  std::vector<std::string> events_;
};

TEST_F(SimulatedAdNetworkTest, InterstitialLoadsShowsAndClosesInOrderAfterItsTimes) {
  network_.Load(AdFormat::Interstitial, "inter");
  EXPECT_TRUE(events_.empty()) << "no event inside the call";
  // 0.45 s stops just short of the 0.5 s latency; the further 0.1 s below brings the total to 0.55
  // s, just past it.
  tw_.Seconds(0.45);
  EXPECT_FALSE(network_.IsReady(AdFormat::Interstitial, "inter"));
  tw_.Seconds(0.1);
  ASSERT_TRUE(network_.IsReady(AdFormat::Interstitial, "inter"));
  EXPECT_FALSE(network_.IsReady(AdFormat::Rewarded, "inter")) << "readiness is per format";

  network_.Show(AdFormat::Interstitial, "inter");
  // The one event is the load's own outcome, so the count shows that Show added nothing during the
  // call.
  EXPECT_EQ(events_.size(), 1u) << "displayed comes later";
  EXPECT_FALSE(network_.IsReady(AdFormat::Interstitial, "inter")) << "a shown ad is used up";
  tw_.Frames(1);
  ASSERT_TRUE(network_.Fullscreen());
  EXPECT_EQ(network_.Fullscreen()->second, "inter");
  // Slightly more than the 2 s of closeAfter, so the ad has closed by itself.
  tw_.Seconds(2.1);
  EXPECT_FALSE(network_.Fullscreen());
  EXPECT_EQ(AdLines(),
            (std::vector<std::string>{"interstitial load inter", "interstitial loaded inter",
                                      "interstitial show inter", "interstitial displayed inter",
                                      "interstitial revenue inter", "interstitial closed inter",
                                      "interstitial hidden inter"}));
}

TEST_F(SimulatedAdNetworkTest, NoFillFailsTheLoadAndFillChangesFromNowOn) {
  network_.SetFill(AdFormat::Rewarded, false);
  network_.Load(AdFormat::Rewarded, "rv");
  network_.Load(AdFormat::Rewarded, "rv");  // one load in flight at a time
  tw_.Seconds(0.6);
  EXPECT_FALSE(network_.IsReady(AdFormat::Rewarded, "rv"));
  // Comparing the whole list also shows that the second Load was dropped: two loads in flight
  // would have given two failure lines.
  EXPECT_EQ(events_, (std::vector<std::string>{"rewarded 1 rv Error 204: No Fill"}));

  network_.SetFill(AdFormat::Rewarded, true);
  network_.Load(AdFormat::Rewarded, "rv");
  tw_.Seconds(0.6);
  EXPECT_TRUE(network_.IsReady(AdFormat::Rewarded, "rv"));
}

TEST_F(SimulatedAdNetworkTest, ShowWithoutAnAdFailsAndAPlayerCloseEndsARewardedAdWithItsReward) {
  network_.SetClosesByItself(false);
  network_.Show(AdFormat::Interstitial, "inter");
  tw_.Frames(1);
  ASSERT_EQ(events_.size(), 1u);
  // Only the start is compared, which leaves the wording of the error open.
  EXPECT_TRUE(events_[0].starts_with("interstitial 3 inter")) << events_[0];

  network_.Load(AdFormat::Rewarded, "rv");
  tw_.Seconds(0.6);
  network_.Show(AdFormat::Rewarded, "rv");
  // Five times closeAfter, so an ad that still closed on the timer would be down by now.
  tw_.Seconds(10);
  EXPECT_TRUE(network_.Fullscreen()) << "the desktop player closes it, not a timer";
  network_.CloseFullscreen();
  network_.CloseFullscreen();  // a second close finds nothing up
  tw_.Frames(1);
  const std::vector<std::string> tail(events_.end() - 2, events_.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"rewarded 6 rv", "rewarded 5 rv"}));
}

TEST_F(SimulatedAdNetworkTest, InitialisesLaterAndNeverLogsTheKey) {
  bool initialised = false;
  network_.OnInitialized([&] { initialised = true; });
  network_.SetSdkKey("SECRETKEY1234567890");
  network_.Initialize();
  EXPECT_FALSE(initialised);
  tw_.Frames(1);
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(network_.IsInitialized());
  // Searching for the first nine characters also catches a line that prints the key cut short.
  for (const auto& e : log_.Entries()) {
    EXPECT_EQ(e.text.find("SECRETKEY"), std::string::npos) << e.text;
  }
}

TEST_F(SimulatedAdNetworkTest, BannerIsCreatedAtItsPositionAndLoadsByItself) {
  network_.Create(AdFormat::Banner, "ban", AdPosition::TopCenter);
  // Show comes while the load is still pending, so the wish to be shown has to last until the
  // banner is ready.
  network_.Show(AdFormat::Banner, "ban");
  tw_.Seconds(0.6);
  const auto& unit = network_.units().at("ban");
  EXPECT_TRUE(unit.ready);
  EXPECT_TRUE(unit.showing);
  EXPECT_EQ(unit.position, AdPosition::TopCenter);
  network_.Hide(AdFormat::Banner, "ban");
  EXPECT_FALSE(network_.units().at("ban").showing);
  EXPECT_FALSE(network_.Fullscreen()) << "a banner is not a full-screen ad";
}

}  // namespace
}  // namespace zv
