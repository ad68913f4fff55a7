/*
 * Copies one transform's pose onto another and eases values towards a target by an exponential
 * factor.
 */
#include "core/SceneMethods.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"

namespace game {
namespace {
// With speed 2 and dt 0.5 the factor is 1 - e^-1, about 0.632, so Damp from 0 to 10 gives 6.32. A
// negative product is clamped to 0 and moves nothing.
float DampFactor(float speed, float dt) {
  return std::clamp(1.0f - std::exp(-speed * dt), 0.0f, 1.0f);
}
}  // namespace

void SceneMethods::Align(zv::Transform* target, zv::Transform* AlighTo) {
  if (!target || !AlighTo) return;
  target->SetPositionAndRotation(AlighTo->position(), AlighTo->rotation());
}

float SceneMethods::Damp(float source, float target, float speed, float dt) {
  return source + (target - source) * DampFactor(speed, dt);
}

glm::vec3 SceneMethods::Damp(const glm::vec3& source, const glm::vec3& target, float speed,
                             float dt) {
  return source + (target - source) * DampFactor(speed, dt);
}

}  // namespace game
