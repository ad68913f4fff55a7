#pragma once
// Time: the clocks of the current world. Game time is real time scaled by the time scale; a time
// scale of 0 pauses every scaled wait, fade and fixed step. Headless, every frame advances real
// time by a fixed delta so runs are reproducible.

#include <cstdint>

namespace zv {

struct TimeState {
  double realTime = 0;       // real seconds since start
  double gameTime = 0;       // scaled seconds since start
  double unscaledDelta = 0;  // this frame's real delta
  double delta = 0;          // this frame's scaled delta
  double timeScale = 1;
  double fixedDelta = 0.02;
  double fixedAccumulator = 0;
  int targetFrameRate = -1;
  uint64_t frame = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  // The frame's scaled delta (the fixed step inside FixedUpdate).
  [[nodiscard]] static float deltaTime();
  [[nodiscard]] static float unscaledDeltaTime();
  [[nodiscard]] static double time();
  [[nodiscard]] static double unscaledTime();
  [[nodiscard]] static double realtimeSinceStartup();
  [[nodiscard]] static float timeScale();
  // [Limits: 0 <= value <= 100]; negative values are taken as 0.
  static void SetTimeScale(float value);
  [[nodiscard]] static float fixedDeltaTime();
  [[nodiscard]] static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  [[nodiscard]] static uint64_t frameCount();
};

}  // namespace zv
