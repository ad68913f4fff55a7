#include "platform/services/SystemServices.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/storage/DataFolder.h"
#include "storage/TempDir.h"
#include "support/TestWorld.h"

namespace {

using zv::SystemServices;
using zv::storage_test::TempDir;

TEST(SystemServices, OpenUrlTakesOnlyHttpAndHttpsAndRunOnlyLogsIt) {
  zvtest::TestWorld tw;
  zv::LogCapture log;
  EXPECT_TRUE(SystemServices::OpenUrl("https://store.example.org/store/apps/details?id=a.b"));
  EXPECT_TRUE(log.Has(zv::LogLevel::Service,
                      "open-url https://store.example.org/store/apps/details?id=a.b"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "; rm -rf ~", "",
                          "http://a b", "market://details?id=x"}) {
    log.Clear();
    EXPECT_FALSE(SystemServices::OpenUrl(bad)) << bad;
    EXPECT_EQ(log.Entries().size(), 1u) << bad;
    EXPECT_EQ(log.Entries()[0].level, zv::LogLevel::Warning) << bad;
  }
}

TEST(SystemServices, TheDeviceIdIsMadeOnceAndKept) {
  TempDir dir;
  const std::string first = SystemServices::DeviceIdIn(dir.Path());
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
  EXPECT_EQ(SystemServices::DeviceIdIn(dir.Path()), first);
  // Another folder is another device.
  TempDir other;
  EXPECT_NE(SystemServices::DeviceIdIn(other.Path()), first);
  // A damaged file gives way to a new id, which is kept from then on.
  zv::storage_test::WriteBytes(dir / "device-id", "../../etc\n");
  zv::LogCapture log;
  const std::string renewed = SystemServices::DeviceIdIn(dir.Path());
  EXPECT_EQ(renewed.size(), 32u);
  EXPECT_EQ(SystemServices::DeviceIdIn(dir.Path()), renewed);
}

TEST(SystemServices, CanLaunchAppAnswersFromTheInstalledList) {
  zvtest::TestWorld tw;
  TempDir dir;
  zv::DataFolder::SetCurrent(tw.world(), dir.Path());
  EXPECT_FALSE(SystemServices::CanLaunchApp("com.quindle.zoo"));  // no list at all
  zv::storage_test::WriteBytes(dir / "installed-apps.txt", "com.quindle.zoo\r\ncom.other.app\n");
  EXPECT_TRUE(SystemServices::CanLaunchApp("com.quindle.zoo"));
  EXPECT_TRUE(SystemServices::CanLaunchApp("com.other.app"));
  EXPECT_FALSE(SystemServices::CanLaunchApp("com.quindle"));
  EXPECT_FALSE(SystemServices::CanLaunchApp(""));
}

TEST(SystemServices, LoggedActions) {
  zvtest::TestWorld tw;
  zv::LogCapture log;
  SystemServices::SetScreenSleep(SystemServices::kNeverSleep);
  SystemServices::Quit();
  EXPECT_TRUE(log.Has(zv::LogLevel::Service, "screen-sleep never"));
  EXPECT_TRUE(log.Has(zv::LogLevel::Service, "quit"));
  EXPECT_TRUE(tw->quitRequested());
  EXPECT_EQ(SystemServices::ScreenSize(), std::make_pair(1280, 720));
}

}  // namespace
