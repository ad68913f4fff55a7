#pragma once
// Time: the clocks of the current world. Game time is real time scaled by the time scale; a time
// scale of 0 pauses every scaled wait, fade and fixed step. Headless, every frame advances real
// time by a fixed delta so runs are reproducible.

#include <cstdint>

namespace zv {

// How far a clock may fall short of a due time and still count as there: sums of frame deltas
// (1/60 s has no exact binary form) must reach a wait's end, a fixed step or a clip's end in the
// frame they should, not one frame late. Every clock comparison uses it.
inline constexpr double kTimeTolerance = 1e-9;

// Whether the clock reading `now` has reached `due`.
[[nodiscard]] constexpr bool Reached(double now, double due) {
  return now + kTimeTolerance >= due;
}

// The clocks of one world, advanced by World::Step.
struct TimeState {
  double realTime = 0;          // real seconds since start
  double gameTime = 0;          // scaled seconds since start
  double unscaledDelta = 0;     // this frame's real delta
  double delta = 0;             // this frame's scaled delta
  double timeScale = 1;         // game seconds per real second
  double fixedDelta = 0.02;     // game seconds per fixed step
  double fixedAccumulator = 0;  // game time not yet taken by fixed steps
  int targetFrameRate = -1;     // frames per second the desktop player paces to; -1: no target
  uint64_t frame = 0;           // frames run so far
  bool inFixedStep = false;     // while FixedUpdate and the physics step run
};

// The current world's clocks, as static calls.
class Time {
 public:
  // The frame's scaled delta (the fixed step inside FixedUpdate).
  [[nodiscard]] static float deltaTime();
  // The frame's real delta, whatever the time scale.
  [[nodiscard]] static float unscaledDeltaTime();
  // Game seconds since start (scaled).
  [[nodiscard]] static double time();
  // Real seconds since start (the same clock as realtimeSinceStartup).
  [[nodiscard]] static double unscaledTime();
  // Real seconds since start.
  [[nodiscard]] static double realtimeSinceStartup();
  // Game seconds per real second.
  [[nodiscard]] static float timeScale();
  // [Limits: 0 <= value <= 100]; negative values are taken as 0.
  static void SetTimeScale(float value);
  // Game seconds per fixed step.
  [[nodiscard]] static float fixedDeltaTime();
  // Frames per second the desktop player paces to; -1 when there is no target.
  [[nodiscard]] static int targetFrameRate();
  // Sets the frame rate the desktop player paces to.
  static void SetTargetFrameRate(int fps);
  // Frames run so far.
  [[nodiscard]] static uint64_t frameCount();
};

}  // namespace zv
