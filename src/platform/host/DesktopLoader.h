#pragma once
// DesktopLoader: loads the desktop player's library (libzelvora_desktop.so, beside the
// executable) the first time a window is wanted, and adds its player to a world.

#include <string>

namespace zv {

class DesktopHost;
class World;

class DesktopLoader {
 public:
  // The name of the function the library exports: it adds a DesktopPlayer to the world it is
  // given and returns it.
  static constexpr const char* kEntryPoint = "zv_AddDesktopPlayer";
  using EntryPoint = DesktopHost* (*)(World&);

  // Adds the desktop player to `world`, loading its library if need be; nullptr (and `why` set)
  // when the library cannot be loaded.
  [[nodiscard]] static DesktopHost* AddPlayer(World& world, std::string& why);
};

}  // namespace zv
