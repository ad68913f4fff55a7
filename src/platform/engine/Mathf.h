#pragma once
// Float helpers with the tolerances game code expects.

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {

// True when a and b are equal within float rounding (relative for large values).
[[nodiscard]] inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::epsilon() * 8);
}

// Moves `current` towards `target` by at most `maxDelta`, never past it.
[[nodiscard]] inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}

[[nodiscard]] inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace zv
