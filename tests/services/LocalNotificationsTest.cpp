/*
 * Exercises the notification schedule kept in a folder and the commands that hand reminders to
 * systemd. Sending or cancelling changes both the pending list and its file, and a new object on
 * the same folder reads that file back, which is how the tests imitate a restart. Delivery happens
 * only when DeliverDue is called, and it compares each due time with the world's clock, which the
 * tests move by hand.
 */
#include "platform/services/LocalNotifications.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/services/SystemClock.h"
#include "platform/services/UserTimerReminders.h"
#include "storage/TempDir.h"
#include "support/TestWorld.h"

namespace {

using zv::LocalNotifications;
using zv::storage_test::TempDir;

TEST(LocalNotifications, TheScheduleOutlivesTheGameAndIsDeliveredWhenDue) {
  TempDir dir;
  zv::LogCapture log;
  {
    // This world and its notifications object end with the block, so whatever the later start
    // finds can only come from the folder.
    zvtest::TestWorld first;
    LocalNotifications n(dir.Path(), false);
    n.Send("channel_id", "Zelvora", "Line \"one\"\nand two", 10800, "", "", "{\"level\":3}");
  }
  zvtest::TestWorld next;  // a later start, three hours on
  // One second short of the 10800 s delay, so the first DeliverDue must show nothing; the 2 s
  // added later bring the clock past the due time.
  zv::SystemClock::Advance(next.world(), 10799);
  LocalNotifications n(dir.Path(), false);
  ASSERT_EQ(n.pending().size(), 1u);
  EXPECT_EQ(n.pending()[0].data, "{\"level\":3}");
  n.DeliverDue();
  EXPECT_TRUE(n.shown().empty());
  zv::SystemClock::Advance(next.world(), 2);
  n.DeliverDue();
  ASSERT_EQ(n.shown().size(), 1u);
  EXPECT_TRUE(log.Has(zv::LogLevel::Service,
                      "notification-shown \"Zelvora\" \"Line \\\"one\\\"\\nand two\""))
      << log.Dump();
  // Shown ones are gone from the file too.
  EXPECT_TRUE(LocalNotifications(dir.Path(), false).pending().empty());
}

TEST(LocalNotifications, CancelAllEmptiesTheSchedule) {
  TempDir dir;
  zvtest::TestWorld tw;
  zv::LogCapture log;
  LocalNotifications n(dir.Path(), false);
  n.Send("channel_id", "Zelvora", "a", 60, "", "", "");
  n.Send("channel_id", "Zelvora", "b", 120, "", "", "");
  n.CancelAll();
  EXPECT_TRUE(n.pending().empty());
  // A fresh object reads the folder again, which shows that the cancellation reached the file and
  // not just the list in memory.
  EXPECT_TRUE(LocalNotifications(dir.Path(), false).pending().empty());
  EXPECT_TRUE(log.Has(zv::LogLevel::Service, "notifications-cancel-all"));
}

TEST(LocalNotifications, ADamagedScheduleStartsEmptyWithAWarning) {
  TempDir dir;
  zvtest::TestWorld tw;
  zv::LogCapture log;
  zv::storage_test::WriteBytes(dir / "notifications.json", "{ not json");
  LocalNotifications n(dir.Path(), false);
  EXPECT_TRUE(n.pending().empty());
  // Exactly one entry: the damaged file is reported once, as a warning, and construction carries
  // on.
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, zv::LogLevel::Warning);
}

// Each text is one element of the argument list, and "--" ends the options of notify-send, so a
// title or message starting with dashes is shown as text.
TEST(UserTimerReminders, TextsTravelAsSingleArgumentsAfterTheOptions) {
  const auto argv = zv::UserTimerReminders::ScheduleCommand("zelvora-reminder-1", "Zelvora",
                                                            "--help; rm -rf ~ $(reboot)", 10800);
  const std::vector<std::string> expected = {"systemd-run",
                                             "--user",
                                             "--quiet",
                                             "--collect",
                                             "--unit=zelvora-reminder-1",
                                             "--on-active=10800s",
                                             "--timer-property=AccuracySec=1s",
                                             "notify-send",
                                             "--",
                                             "Zelvora",
                                             "--help; rm -rf ~ $(reboot)"};
  EXPECT_EQ(argv, expected);
  // The pattern relies on every reminder unit sharing the prefix: zelvora-reminder-1 from above
  // runs as zelvora-reminder-1.timer and is matched.
  EXPECT_EQ(zv::UserTimerReminders::CancelCommand(),
            (std::vector<std::string>{"systemctl", "--user", "stop", "zelvora-reminder-*.timer"}));
}

}  // namespace
