#pragma once
// The one random generator of a run: seeded once, so a run with the same seed repeats exactly.

#include <cstdint>
#include <random>

namespace zv {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Uniform float in [min, max], both ends included.
  [[nodiscard]] float Range(float min, float max);
  // Uniform integer in [min, max) (max excluded); min when max <= min.
  [[nodiscard]] int Range(int min, int max);
  // Uniform in [0, 1].
  [[nodiscard]] float value() { return Range(0.0f, 1.0f); }
  [[nodiscard]] std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace zv
