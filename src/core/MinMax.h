#pragma once
// A float range.

namespace game {

struct MinMax {
  float min = 0;
  float max = 0;

  MinMax() = default;
  MinMax(float min_, float max_) : min(min_), max(max_) {}

  [[nodiscard]] float Min() const { return min; }
  void SetMin(float v) { min = v; }
  [[nodiscard]] float Max() const { return max; }
  void SetMax(float v) { max = v; }
  // Uniformly random in [min, max], both ends included, from the run's generator.
  [[nodiscard]] float RandomValue() const;
  // `value` clamped to [min, max].
  [[nodiscard]] float Clamp(float value) const;
};

}  // namespace game
