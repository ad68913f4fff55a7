/*
 * Names the dependency statuses and keeps one analytics service per world. Current looks the
 * service up in the current world and installs a file-backed one when there is none, so a backend
 * meant to replace that default has to be set before the first use.
 */
#include "platform/services/AnalyticsService.h"

#include <memory>

#include "platform/engine/World.h"
#include "platform/services/FileAnalytics.h"
#include "platform/storage/DataFolder.h"

namespace zv {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached just for a value outside the enum; the switch has no default, so compilers can warn
  // about a missing case.
  return "UnavailableOther";
}

AnalyticsService& AnalyticsService::Current() {
  World& world = World::Current();
  auto* service = world.GetService<AnalyticsService>();
  if (!service) {
    SetCurrent(world, std::make_unique<FileAnalytics>(DataFolder::Current()));
    // Looked up again because ownership of the new service has moved into the world.
    service = world.GetService<AnalyticsService>();
  }
  return *service;
}

void AnalyticsService::SetCurrent(World& world, std::unique_ptr<AnalyticsService> service) {
  world.SetService<AnalyticsService>(std::move(service));
}

}  // namespace zv
