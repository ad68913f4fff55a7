#pragma once
// NavMeshBuilder (internal to the navigation module): the Recast pipeline from triangles to a
// Detour mesh of one tile. Cells are a third of the agent radius across (at least 5 cm) and
// half that high; islands smaller than 8 x 8 cells are dropped.

#include <memory>
#include <string>

#include "platform/navigation/NavBuildSettings.h"
#include "platform/navigation/NavGeometry.h"

namespace zv {

class NavMesh;

class NavMeshBuilder {
 public:
  // The mesh of `geometry` for the walker `settings`, or nullptr with `*error` saying why (no
  // triangles, settings out of their limits, nothing walkable, a Recast step failing).
  [[nodiscard]] static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry,
                                                      const NavBuildSettings& settings,
                                                      std::string* error);
};

}  // namespace zv
