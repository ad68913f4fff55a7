#include "app/ServiceSetup.h"

#include <ostream>

#include "platform/engine/World.h"
#include "platform/scene/ContentFolder.h"
#include "platform/services/PlatformSettings.h"

namespace app {

bool ServiceSetup::Install(zv::World& world, const RunOptions& options, std::ostream& err) {
  zv::ContentErrors errors;
  auto settings = options.platform
                      ? zv::PlatformSettings::LoadFile(*options.platform, errors)
                      : zv::PlatformSettings::Load(zv::ContentFolder(options.content), errors);
  if (!settings) {
    for (const auto& e : errors) err << e.ToString() << "\n";
    return false;
  }
  zv::PlatformSettings::SetCurrent(world, std::move(*settings));
  return true;
}

}  // namespace app
