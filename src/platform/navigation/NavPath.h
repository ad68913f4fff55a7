#pragma once
// NavPath: the result of a route computation on the navigation mesh, its status and its corner
// points (the straight path: where the route turns, from the start to its end).

#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/NavPathStatus.h"

namespace zv {

class NavPath {
 public:
  // Complete, partial or invalid (no route).
  NavPathStatus status = NavPathStatus::Invalid;
  // The corners in order: the first at the start, the last at the destination or, for a partial
  // route, at the reachable point nearest to it. Empty when invalid.
  std::vector<glm::vec3> corners;

  // Back to an invalid route without corners.
  void ClearCorners() {
    corners.clear();
    status = NavPathStatus::Invalid;
  }
  // The length along the corners, metres (0 without corners).
  [[nodiscard]] float Length() const;
};

}  // namespace zv
