/*
 * Turns the object's forward direction part of the way towards a look point and keeps the result
 * as a unit vector. Solve measures from the head bone when there is one, but takes forward from
 * the object itself. Both frame hooks just call Solve.
 */
#include "platform/ik/LookAtIK.h"

#include <glm/gtx/quaternion.hpp>

#include "platform/ik/BoneLookup.h"
#include "platform/ik/IKEffector.h"
#include "platform/reflect/Registration.h"

namespace zv {

glm::vec3 LookAtIK::lookPoint() const {
  const Transform* t = target.Get();
  return t ? t->position() : lookAtPosition;
}

Transform* LookAtIK::headBone() const {
  return FindBone(*transform(), "Head");
}

void LookAtIK::Solve() {
  const glm::vec3 forward = glm::normalize(transform()->forward());
  const Transform* head = headBone();
  const glm::vec3 origin = head ? head->position() : transform()->position();
  const glm::vec3 toPoint = lookPoint() - origin;
  const float distance = glm::length(toPoint);
  // Too short a vector cannot be normalised; the negated test also sends a NaN distance here.
  if (!(distance > 1e-6f)) {
    solvedLookDirection_ = forward;
    return;
  }
  // glm::rotation needs unit vectors, hence the division. A point 90 degrees to the side with
  // weight 0.5 gives a direction turned by 45.
  const glm::quat turn = glm::rotation(forward, toPoint / distance);
  const glm::quat partial =
      glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), turn, ClampWeight(weight));
  solvedLookDirection_ = glm::normalize(partial * forward);
}

void LookAtIK::OnEnable() {
  Solve();
}

void LookAtIK::LateUpdate() {
  Solve();
}

ZV_REGISTER_COMPONENT(LookAtIK, "LookAtIK", field("weight", &LookAtIK::weight),
                      field("target", &LookAtIK::target),
                      field("lookAtPosition", &LookAtIK::lookAtPosition),
                      property("solvedLookDirection", &LookAtIK::solvedLookDirection),
                      operation("Solve", &LookAtIK::Solve));

}  // namespace zv
