#pragma once
// What the game asks of the system: open a page, quit, who the app is, the screen, a device id,
// screen sleep and whether another app can be launched. Every action writes its service line:
//
//   service open-url <url>      service quit      service screen-sleep never|<seconds>
//
// `run` only logs what would leave the game (the browser); the desktop player starts xdg-open,
// without a shell, with the address as its one argument.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace zv {

class World;

class SystemServices {
 public:
  static constexpr const char* kDeviceIdFile = "device-id";
  static constexpr const char* kInstalledAppsFile = "installed-apps.txt";
  static constexpr int kNeverSleep = -1;

  // Pages open in the desktop's browser (play) or are only logged (run, tests: the default).
  static void SetOpensBrowser(World& world, bool opens);

  // Opens an http or https address; anything else is refused with a warning. False when refused
  // or the browser could not be started.
  static bool OpenUrl(const std::string& url);
  // Asks the game to end after this frame.
  static void Quit();
  // The product's package id and name (platform.json).
  [[nodiscard]] static std::string PackageId();
  [[nodiscard]] static std::string ProductName();
  // The screen in pixels (the window, else project.json's reference size or --screen).
  [[nodiscard]] static std::pair<int, int> ScreenSize();
  // An id made once per data folder (32 lowercase hexadecimal digits, random) and kept in its
  // file "device-id"; without a data folder, one per world.
  [[nodiscard]] static std::string DeviceId();
  // The screen's sleep time-out in seconds, kNeverSleep for never.
  static void SetScreenSleep(int seconds);
  // Whether the app with this package id is installed: listed, one id a line, in the data
  // folder's "installed-apps.txt" (this desktop has no package manager for such apps).
  [[nodiscard]] static bool CanLaunchApp(const std::string& packageId);

  // 32 lowercase hexadecimal digits from the system's random source.
  [[nodiscard]] static std::string RandomHexId();
  // The device id kept in `folder`, created when missing or unreadable.
  [[nodiscard]] static std::string DeviceIdIn(const std::filesystem::path& folder);
};

}  // namespace zv
