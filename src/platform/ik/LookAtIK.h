#pragma once
// LookAtIK: where a character looks, and a simple solve of the direction its head turns to. Each
// LateUpdate (and when enabled) the look point is the target's position when a target is set, else
// lookAtPosition; the solved direction turns from the object's forward towards the look point,
// seen from the head (the descendant named "Head", else the object), by `weight`:
//   solvedLookDirection = slerp(identity, rotation(forward -> to point), weight) * forward
// A look point at the head itself leaves the forward direction. Nothing is moved.

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

namespace zv {

class LookAtIK : public Behaviour {
 public:
  // How far the head turns to the look point [Limits: 0 <= value <= 1]; outside acts as the limit.
  float weight = 0.0f;
  // What to look at; none looks at lookAtPosition.
  Ref<Transform> target;
  // The world point looked at when there is no target.
  glm::vec3 lookAtPosition{0.0f};

  // The world point looked at now.
  [[nodiscard]] glm::vec3 lookPoint() const;
  // The unit world direction the head faces, as of the last solve.
  [[nodiscard]] glm::vec3 solvedLookDirection() const { return solvedLookDirection_; }
  // The head bone (the descendant named "Head"), or nullptr.
  [[nodiscard]] Transform* headBone() const;

  // Solves the look direction now.
  void Solve();

  // Solves at once, so the direction is sound before the first frame.
  void OnEnable() override;
  // Solves after the frame's updates, routines and animation.
  void LateUpdate() override;

 private:
  glm::vec3 solvedLookDirection_{0.0f, 0.0f, 1.0f};
};

}  // namespace zv
