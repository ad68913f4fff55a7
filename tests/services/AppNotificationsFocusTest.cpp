// The reminder for an absent player, leaving and coming back after various times.

#include "services/AppNotificationsFocus.h"

#include <gtest/gtest.h>

#include "ads/AddIds.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/SystemClock.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// Time passes by moving the platform clock and delivering what has come due, so hours away cost no
// waiting.
class AppNotificationsFocusTest : public ::testing::Test {
 protected:
  void Load(const nlohmann::json& texts) {
    // Static, so it outlives the test; it becomes the title of the reminder.
    AddIds::AppName = "Zelvora";
    tw_.content().Asset("services/Reminders.json",
                        {{"type", "AppNotifications"}, {"Notifications", texts}});
    tw_.Load(R"([ { "name": "Services", "components": [
                    { "type": "NotificationController" },
                    { "type": "AppNotificationsFocus",
                      "messeges": { "asset": "services/Reminders.json" } } ] } ])"_json);
    tw_.Frames(1);
    focus_ = tw_.Get<AppNotificationsFocus>("Services");
  }
  // The player leaves, the clock moves on by `seconds`, due reminders fire, the player returns.
  void Away(double seconds) {
    // The order matters: losing the focus schedules the reminder, the clock then passes its time,
    // and delivery has to happen before the focus returns and cancels what is pending.
    tw_->SetFocus(false);
    zv::SystemClock::Advance(tw_.world(), seconds);
    notifications().DeliverDue();
    // A copy, so the result does not change with what the return does to the notifications.
    shownWhileAway_ = notifications().shown();
    tw_->SetFocus(true);
  }
  zv::LocalNotifications& notifications() { return zv::LocalNotifications::Of(tw_.world()); }

  // Declared before the world, so it is built first and destroyed last.
  zv::LogCapture log_;
  zvtest::TestWorld tw_;
  AppNotificationsFocus* focus_ = nullptr;
  std::vector<zv::LocalNotifications::Notification> shownWhileAway_;
};

const nlohmann::json kTexts = {"Your class is waiting", "The papers are piling up"};

TEST_F(AppNotificationsFocusTest, BackAfterAnHourNothingFiredAndNothingIsPending) {
  Load(kTexts);
  Away(3600);
  EXPECT_TRUE(shownWhileAway_.empty());
  EXPECT_TRUE(notifications().pending().empty());
  // Loading the scene and one visit away make two cancellations in all. An hour is less than the
  // 10800 s delay, so the reminder was still pending when the player came back.
  EXPECT_EQ(log_.Count(zv::LogLevel::Service, "notifications-cancel-all"), 2) << log_.Dump();
}

TEST_F(AppNotificationsFocusTest, AwayFourHoursOneReminderFiresAtTheThreeHourMark) {
  Load(kTexts);
  // Read before the focus is lost; the 1 s tolerance below allows for time passing between the two
  // readings.
  const double left = zv::SystemClock::Now();
  tw_->SetFocus(false);
  ASSERT_EQ(notifications().pending().size(), 1u);
  EXPECT_NEAR(notifications().pending()[0].fireAt - left, 3 * 3600, 1.0);
  // Coming back at once cancels this first reminder. The single one shown after Away therefore
  // belongs to the second visit.
  tw_->SetFocus(true);
  Away(4 * 3600);
  ASSERT_EQ(shownWhileAway_.size(), 1u);
  const auto& shown = shownWhileAway_[0];
  EXPECT_EQ(shown.title, "Zelvora");
  EXPECT_EQ(shown.text, focus_->messege);
  // Which text is picked can vary, so the test compares with the component's own choice and not
  // with a fixed string.
  EXPECT_EQ(kTexts[focus_->index], focus_->messege);
  EXPECT_EQ(shown.channel, "channel_id");
  EXPECT_TRUE(log_.Has(zv::LogLevel::Service,
                       "notification-schedule \"Zelvora\" \"" + focus_->messege + "\" in 10800 s"))
      << log_.Dump();
  EXPECT_EQ(log_.Count(zv::LogLevel::Service,
                       "notification-shown \"Zelvora\" \"" + focus_->messege + "\""),
            1);
  EXPECT_TRUE(notifications().pending().empty());
}

TEST_F(AppNotificationsFocusTest, EveryTextIsPickedOverManyVisits) {
  Load(kTexts);
  std::set<int> picked;
  // If both texts are equally likely, the chance that 40 visits miss one of them is 2 x 0.5^40,
  // about 2 in a million million.
  for (int i = 0; i < 40; ++i) {
    tw_->SetFocus(false);
    tw_->SetFocus(true);
    picked.insert(focus_->index);
  }
  EXPECT_EQ(picked, (std::set<int>{0, 1}));
}

TEST_F(AppNotificationsFocusTest, AnEmptyListSchedulesNothing) {
  Load(nlohmann::json::array());
  tw_->SetFocus(false);
  EXPECT_TRUE(notifications().pending().empty());
  // The log is searched as well, which would also catch a reminder that was scheduled and then
  // cancelled.
  for (const auto& e : log_.Entries()) EXPECT_FALSE(e.text.starts_with("notification-schedule"));
}

TEST_F(AppNotificationsFocusTest, TheChannelIsRegisteredOncePerRun) {
  Load(kTexts);
  // Two visits, so two reminders are scheduled on the channel while its registration is logged
  // once.
  Away(10);
  Away(10);
  EXPECT_EQ(
      log_.Count(zv::LogLevel::Service, "notification-channel channel_id \"Default Channel\""), 1)
      << log_.Dump();
}

}  // namespace
}  // namespace game
