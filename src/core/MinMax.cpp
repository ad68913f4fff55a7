#include "core/MinMax.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace game {

float MinMax::RandomValue() const {
  return zv::World::Current().random().Range(min, max);
}

// std::clamp needs min <= max; a reversed range keeps the order its fields were written in.
float MinMax::Clamp(float value) const {
  return std::max(min, std::min(value, max));
}

ZV_REGISTER_RECORD(MinMax, "MinMax", field("min", &MinMax::min), field("max", &MinMax::max));

}  // namespace game
