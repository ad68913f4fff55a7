/*
 * Answers system requests, mostly for the current world, and writes a service line for those that
 * act on the system. The browser switch and the cached device id live in one state object per
 * world, which State creates on first use, so a request needs no setup call before it. The device
 * id takes the longest path: first the cache, then the file in the data folder, then a fresh
 * random id.
 */
#include "platform/services/SystemServices.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/net/Url.h"
#include "platform/services/ChildProcess.h"
#include "platform/services/PlatformSettings.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

namespace zv {
namespace {

struct SystemState {
  bool opensBrowser = false;
  std::string deviceId;  // cached once read or made
};

SystemState& State(World& world) {
  auto* state = world.GetService<SystemState>();
  if (!state) {
    world.SetService(std::make_unique<SystemState>());
    state = world.GetService<SystemState>();
  }
  return *state;
}

// Uppercase digits fail too: the accepted form is exactly the one RandomHexId makes.
bool IsDeviceId(std::string_view s) {
  if (s.size() != 32) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

std::string SystemServices::RandomHexId() {
  std::random_device device;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string id;
  // Each draw modulo 16 picks one digit, worth 4 bits, so 32 draws make a 128-bit id.
  for (int i = 0; i < 32; ++i) id += kDigits[device() % 16];
  return id;
}

void SystemServices::SetOpensBrowser(World& world, bool opens) {
  State(world).opensBrowser = opens;
}

bool SystemServices::OpenUrl(const std::string& url) {
  if (!Url::IsHttp(url)) {
    log::Warning("open-url refused: \"" + url + "\" is not an http or https address");
    return false;
  }
  log::Service("open-url " + url);
  // The service line is already written here, so a world that only logs still reports success.
  if (!State(World::Current()).opensBrowser) return true;
  // xdg-open hands the page to the browser and ends.
  std::string why;
  if (ChildProcess::Run({"xdg-open", url}, why) != 0) {
    log::Warning("open-url: cannot start xdg-open: " + why);
    return false;
  }
  return true;
}

void SystemServices::Quit() {
  log::Service("quit");
  World::Current().Quit();
}

std::string SystemServices::PackageId() {
  return PlatformSettings::Current().product.package;
}

std::string SystemServices::ProductName() {
  return PlatformSettings::Current().product.name;
}

std::pair<int, int> SystemServices::ScreenSize() {
  const ProjectSettings& p = World::Current().project();
  return {p.screenWidth, p.screenHeight};
}

std::string SystemServices::DeviceIdIn(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kDeviceIdFile;
  if (auto text = AtomicFile::Read(file)) {
    std::string_view id(*text);
    // In an empty file, or one of line ends alone, the search gives npos; npos + 1 wraps to 0, so
    // the id becomes empty and fails the check below.
    id = id.substr(0, id.find_last_not_of("\r\n") + 1);
    if (IsDeviceId(id)) return std::string(id);
    log::Warning(file.string() + ": not a device id; a new one is made");
  }
  std::string id = RandomHexId();
  std::string line = id;
  line += '\n';
  // A failed write is not fatal: the new id is still returned, and DeviceId caches it for as long
  // as the world keeps its state.
  if (!AtomicFile::Write(file, line, false)) {
    log::Error(file.string() + ": cannot keep the device id; it will change next start");
  }
  return id;
}

std::string SystemServices::DeviceId() {
  SystemState& state = State(World::Current());
  // Empty means not looked up yet, so the file is read at most once per world.
  if (state.deviceId.empty()) {
    const auto folder = DataFolder::Current();
    state.deviceId = folder ? DeviceIdIn(*folder) : RandomHexId();
  }
  return state.deviceId;
}

void SystemServices::SetScreenSleep(int seconds) {
  log::Service(std::string("screen-sleep ") +
               (seconds == kNeverSleep ? "never" : std::to_string(seconds)));
}

bool SystemServices::CanLaunchApp(const std::string& packageId) {
  const auto folder = DataFolder::Current();
  if (!folder || packageId.empty()) return false;
  std::ifstream in(*folder / kInstalledAppsFile);
  std::string line;
  // A missing list file ends the loop at once and gives false. Trailing spaces and carriage
  // returns are dropped before the exact comparison; leading ones count.
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line == packageId) return true;
  }
  return false;
}

}  // namespace zv
