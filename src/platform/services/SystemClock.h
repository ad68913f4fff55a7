#pragma once
// The date and time the services read (when a reminder is due, when an event happened): the
// machine's clock plus the world's offset. The runner's `away` step moves the offset forward, as
// if the player stayed away, without running frames; the game's own clocks are not touched.

#include <cstdint>

namespace zv {

class World;

class SystemClock {
 public:
  // Seconds since 1970-01-01 UTC, with the current world's offset.
  [[nodiscard]] static double Now();
  // Moves the world's service clock `seconds` ahead [Limits: >= 0].
  static void Advance(World& world, double seconds);
  [[nodiscard]] static double Offset(const World& world);
};

}  // namespace zv
