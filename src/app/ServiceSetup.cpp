#include "app/ServiceSetup.h"

#include <ostream>

#include "ads/AddIds.h"
#include "platform/engine/World.h"
#include "platform/scene/ContentFolder.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/FileAnalytics.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/SystemServices.h"
#include "platform/services/UserTimerReminders.h"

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
  // The identifiers are in place before any scene component runs.
  game::AddIds::Fill(*settings);
  zv::PlatformSettings::SetCurrent(world, std::move(*settings));
  auto analytics = std::make_unique<zv::FileAnalytics>(options.dataDir);
  // What an earlier run's crash left goes out first; then this run's crashes are watched for.
  zv::CrashReporter::SendPending(options.dataDir, *analytics);
  zv::CrashReporter::Install(options.dataDir);
  zv::AnalyticsService::SetCurrent(world, std::move(analytics));
  zv::SystemServices::SetOpensBrowser(world, options.desktop);
  // Reminders that must fire after the game has quit go to the user's service manager on the
  // desktop; elsewhere the data folder's schedule keeps them.
  zv::LocalNotifications::Install(world, options.dataDir,
                                  options.desktop && zv::UserTimerReminders::Available());
  return true;
}

}  // namespace app
