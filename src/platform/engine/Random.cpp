#include "platform/engine/Random.h"

#include <cmath>

namespace zv {

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  // nextafter makes the upper end reachable, as the callers expect both ends included.
  std::uniform_real_distribution<float> d(min, std::nextafter(max, INFINITY));
  return std::min(d(engine_), max);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(engine_);
}

}  // namespace zv
