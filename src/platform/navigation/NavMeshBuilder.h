#pragma once
// NavMeshBuilder (internal to the navigation module): the Recast pipeline from triangles to a
// Detour mesh of one tile. Cells are a third of the agent radius across (at least 5 cm) and
// half that high; islands smaller than 8 x 8 cells are dropped. Every tile built is kept for the
// process (NavTileCache), so the same colliders and walker give the same tile back at once.

#include <memory>
#include <string>

#include "platform/navigation/NavBuildSettings.h"
#include "platform/navigation/NavGeometry.h"

namespace zv {

class NavMesh;

class NavMeshBuilder {
 public:
  // Whether a tile kept from an earlier build of exactly the same input may stand in for the
  // build (the result is the same bytes either way).
  enum class Reuse { KeptTile, BuildAgain };

  // The mesh of `geometry` for the walker `settings`, or nullptr with `*error` saying why (no
  // triangles, settings out of their limits, nothing walkable, a Recast step failing).
  [[nodiscard]] static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry,
                                                      const NavBuildSettings& settings,
                                                      std::string* error,
                                                      Reuse reuse = Reuse::KeptTile);
  // Forgets the kept tiles: the next builds run the whole pipeline.
  static void ForgetBuilt();
};

}  // namespace zv
