#pragma once
// Small shared helpers for placing objects and smoothing values.

#include <glm/glm.hpp>

namespace zv {
class Transform;
}

namespace game {

class SceneMethods {
 public:
  // `target` takes `AlighTo`'s world position and rotation in one step.
  static void Align(zv::Transform* target, zv::Transform* AlighTo);
  // Frame-rate independent approach: lerp by clamp01(1 - e^(-speed * dt)).
  [[nodiscard]] static float Damp(float source, float target, float speed, float dt);
  [[nodiscard]] static glm::vec3 Damp(const glm::vec3& source, const glm::vec3& target, float speed,
                                      float dt);
  // `p` when the condition holds, else `n`.
  template <class T>
  [[nodiscard]] static T BoolCondition(bool Condition, T p, T n) {
    return Condition ? p : n;
  }
};

}  // namespace game
