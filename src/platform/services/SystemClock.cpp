/*
 * Adds a per-world offset, kept as a service of the world and created by its first Advance, to the
 * machine's wall clock.
 */
#include "platform/services/SystemClock.h"

#include <chrono>
#include <memory>

#include "platform/engine/World.h"

namespace zv {
namespace {

struct ClockOffset {
  double seconds = 0;
};

}  // namespace

double SystemClock::Now() {
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Without a current world, the plain machine time is returned.
  const World* world = World::TryCurrent();
  return now + (world ? Offset(*world) : 0.0);
}

void SystemClock::Advance(World& world, double seconds) {
  auto* offset = world.GetService<ClockOffset>();
  if (!offset) {
    world.SetService(std::make_unique<ClockOffset>());
    offset = world.GetService<ClockOffset>();
  }
  // Advances add up: 60 and then 30 leave an offset of 90 seconds.
  offset->seconds += seconds;
}

double SystemClock::Offset(const World& world) {
  const auto* offset = world.GetService<ClockOffset>();
  return offset ? offset->seconds : 0.0;
}

}  // namespace zv
