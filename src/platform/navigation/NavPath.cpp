/*
 * Measures a route by adding up its straight legs, and registers the status names for reflection.
 */
#include "platform/navigation/NavPath.h"

#include "platform/navigation/NavPathStatus.h"
#include "platform/reflect/Registration.h"

namespace zv {

float NavPath::Length() const {
  float length = 0.0f;
  // Starting at 1 makes zero or one corner give 0.
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

ZV_REGISTER_ENUM(NavPathStatus, "NavPathStatus", {"Complete", NavPathStatus::Complete},
                 {"Partial", NavPathStatus::Partial}, {"Invalid", NavPathStatus::Invalid});

}  // namespace zv
