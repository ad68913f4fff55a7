#include "platform/host/DesktopLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace zv {
namespace {

constexpr const char* kLibrary = "libzelvora_desktop.so";

// The library beside the running executable, else wherever the dynamic linker looks.
std::string LibraryPath() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path beside = self.parent_path() / kLibrary;
    if (std::filesystem::exists(beside, ec)) return beside.string();
  }
  return kLibrary;
}

}  // namespace

DesktopHost* DesktopLoader::AddPlayer(World& world, std::string& why) {
  // Loaded once and kept: the window's libraries stay until the process ends.
  static void* library = nullptr;
  if (!library) {
    library = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* error = dlerror();
      why = std::string("the desktop player cannot be loaded (") + (error ? error : kLibrary) + ")";
      return nullptr;
    }
  }
  auto entry = reinterpret_cast<EntryPoint>(dlsym(library, kEntryPoint));
  if (!entry) {
    why = std::string("the desktop player library has no ") + kEntryPoint;
    return nullptr;
  }
  return entry(world);
}

}  // namespace zv
