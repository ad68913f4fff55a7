/*
 * Checks the static SystemServices calls through what they leave behind: return values, captured
 * log entries, files in a temporary folder and the quit flag of the test world. Each test builds
 * the folders and the world it needs, so nothing passes from one test to the next. The exception
 * is the process environment: the browser test changes PATH and has to put it back itself.
 */
#include "platform/services/SystemServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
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
  // Other schemes, shell text, an empty address and an http address with a space in it: the right
  // scheme alone is not enough to be accepted.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "; rm -rf ~", "",
                          "http://a b", "market://details?id=x"}) {
    // Drops the entries of the accepted address and of earlier rounds; otherwise the count of
    // exactly one below would fail.
    log.Clear();
    EXPECT_FALSE(SystemServices::OpenUrl(bad)) << bad;
    EXPECT_EQ(log.Entries().size(), 1u) << bad;
    EXPECT_EQ(log.Entries()[0].level, zv::LogLevel::Warning) << bad;
  }
}

// The address reaches the browser opener as one argument, exactly as given: no shell ever reads
// it, so its "$(...)", ";" or quotes do nothing.
TEST(SystemServices, OpenUrlHandsTheAddressOverAsOneArgumentWithoutAShell) {
  TempDir dir;
  const auto argsFile = dir / "args";
  const auto opener = dir / "xdg-open";
  {
    std::ofstream script(opener);
    // The script writes one line per argument it gets, so an address split into several arguments
    // would leave a first line that differs from the whole address.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << argsFile.string()
           << "'\n";
  }
  // A newly written file has no execute bit, and the search through PATH needs one to run it.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  // The temporary folder goes in front, so this script is found before an installed xdg-open.
  setenv("PATH", (dir.Path().string() + ":" + savedPath).c_str(), 1);
  zvtest::TestWorld tw;
  zv::LogCapture log;
  SystemServices::SetOpensBrowser(tw.world(), true);
  const std::string url =
      "https://store.example.org/a?id=$(touch%20" + (dir / "pwned").string() + ");x='1'`id`";

  const bool opened = SystemServices::OpenUrl(url);

  // Restored before the assertion below, because a failed ASSERT leaves the test at once and later
  // tests would inherit the changed PATH.
  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_TRUE(opened) << log.Dump();
  // The opener may still be writing: wait for its one line, at most a few seconds.
  std::string got;
  for (int i = 0; i < 500 && got.empty(); ++i) {
    // Opened anew in each round: until the script has made the file, the open fails, the line
    // stays empty and the loop waits another 10 ms.
    std::ifstream in(argsFile);
    std::getline(in, got);
    if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(got, url);
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(SystemServices, TheDeviceIdIsMadeOnceAndKept) {
  TempDir dir;
  const std::string first = SystemServices::DeviceIdIn(dir.Path());
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
  // The second call has to read the stored id; drawing a new one would give a different text.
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
  // The first line ends in "\r\n" and the second in "\n", so a reader that keeps the "\r" would
  // miss the first app.
  zv::storage_test::WriteBytes(dir / "installed-apps.txt", "com.quindle.zoo\r\ncom.other.app\n");
  EXPECT_TRUE(SystemServices::CanLaunchApp("com.quindle.zoo"));
  EXPECT_TRUE(SystemServices::CanLaunchApp("com.other.app"));
  // The start of a listed name is not a match: names are compared whole.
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
  // Quit only raises a flag on the world, so the test process goes on running and can check it.
  EXPECT_TRUE(tw->quitRequested());
  EXPECT_EQ(SystemServices::ScreenSize(), std::make_pair(1280, 720));
}

}  // namespace
