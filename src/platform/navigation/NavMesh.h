#pragma once
// NavMesh: a built navigation mesh (one Detour tile) and the route queries on it.
//
// Points are snapped to the mesh within kQueryHalfExtents: a point farther from every walkable
// polygon is off the mesh. Routes run over every area of the mesh. A route that cannot reach its
// destination is partial and ends at the reachable point nearest to it.
//
// Not copyable; made by NavMeshBuilder.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/NavBuildSettings.h"
#include "platform/navigation/NavPath.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace zv {

class NavMesh {
 public:
  // How far from a point (each way, metres) its polygon is looked for.
  static constexpr glm::vec3 kQueryHalfExtents{1.0f, 1.0f, 1.0f};
  // The longest route, in polygons, a query walks. [Limits: a route longer than this is partial]
  static constexpr int kMaxPathPolygons = 1024;
  // The most corners a route reports.
  static constexpr int kMaxCorners = 256;
  // The most polygons looked at for the nearest reachable point of a partial route.
  static constexpr int kMaxReachCandidates = 2048;

  // Takes the Detour mesh (which owns its tile data); settings are those it was built with.
  NavMesh(dtNavMesh* mesh, const NavBuildSettings& settings);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The route from `from` to `to` into `path`; true when a route was found (complete or
  // partial). Without one, `path` is cleared to invalid.
  bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const;
  // The point of the mesh nearest to `point` within kQueryHalfExtents, if any.
  [[nodiscard]] std::optional<glm::vec3> SamplePosition(const glm::vec3& point) const;
  // The reachable point nearest to `target` from `startPos` on polygon `startRef`, and its
  // polygon. Searches the polygons within twice the start's distance to the target (at most
  // kMaxReachCandidates of them). False when none is found.
  bool NearestReachable(uint64_t startRef, const glm::vec3& startPos, const glm::vec3& target,
                        uint64_t& ref, glm::vec3& point) const;

  // The settings it was built with.
  [[nodiscard]] const NavBuildSettings& settings() const { return settings_; }
  // Walkable polygons.
  [[nodiscard]] int polygonCount() const;
  // The walkable surface as triangles (three corners each, world space), for debug drawing.
  [[nodiscard]] std::vector<glm::vec3> Triangles() const;

  // The Detour objects, for the crowd, benchmarks and tools.
  [[nodiscard]] dtNavMesh& detourMesh() const { return *mesh_; }
  [[nodiscard]] dtNavMeshQuery& detourQuery() const { return *query_; }
  [[nodiscard]] const dtQueryFilter& filter() const { return *filter_; }

 private:
  dtNavMesh* mesh_;
  dtNavMeshQuery* query_;
  std::unique_ptr<dtQueryFilter> filter_;
  NavBuildSettings settings_;
};

}  // namespace zv
