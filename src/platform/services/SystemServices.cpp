#include "platform/services/SystemServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/net/Url.h"
#include "platform/services/PlatformSettings.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

extern char** environ;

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

bool IsDeviceId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string RandomId() {
  std::random_device device;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += kDigits[device() % 16];
  return id;
}

// Starts `program` with `args` (no shell) and leaves it running; false when it cannot start.
bool Spawn(const std::vector<std::string>& argv, std::string& why) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    why = std::strerror(rc);
    return false;
  }
  // xdg-open hands the page to the browser and ends; reap it so no zombie stays behind.
  int status = 0;
  waitpid(pid, &status, 0);
  return true;
}

}  // namespace

void SystemServices::SetOpensBrowser(World& world, bool opens) {
  State(world).opensBrowser = opens;
}

bool SystemServices::OpenUrl(const std::string& url) {
  if (!Url::IsHttp(url)) {
    log::Warning("open-url refused: \"" + url + "\" is not an http or https address");
    return false;
  }
  log::Service("open-url " + url);
  if (!State(World::Current()).opensBrowser) return true;
  std::string why;
  if (!Spawn({"xdg-open", url}, why)) {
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
    const std::string id = text->substr(0, text->find_last_not_of("\r\n") + 1);
    if (IsDeviceId(id)) return id;
    log::Warning(file.string() + ": not a device id; a new one is made");
  }
  std::string id = RandomId();
  std::string line = id;
  line += '\n';
  if (!AtomicFile::Write(file, line, false)) {
    log::Error(file.string() + ": cannot keep the device id; it will change next start");
  }
  return id;
}

std::string SystemServices::DeviceId() {
  SystemState& state = State(World::Current());
  if (state.deviceId.empty()) {
    const auto folder = DataFolder::Current();
    state.deviceId = folder ? DeviceIdIn(*folder) : RandomId();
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
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line == packageId) return true;
  }
  return false;
}

}  // namespace zv
