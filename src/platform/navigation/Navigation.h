#pragma once
// Navigation: route queries on the current world's navigation mesh (see NavSurface.h, NavMesh.h).
// Without a mesh every query answers "no route".

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/navigation/NavPath.h"

namespace zv {

class Navigation {
 public:
  // The route from `from` to `to` over every area into `path`; true when one was found (complete
  // or partial, see NavPath). Without one `path` is cleared to invalid.
  static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path);
  // The point of the mesh nearest to `point` (within NavMesh::kQueryHalfExtents), if any.
  [[nodiscard]] static std::optional<glm::vec3> SamplePosition(const glm::vec3& point);
  // Moves on whenever the current world's mesh is built anew or dropped (0 without a world): a
  // route worked out before holds, for the same ends, while this stays the same.
  [[nodiscard]] static uint64_t MeshVersion();
};

}  // namespace zv
