/*
 * Answers route and nearest-point queries on a finished Detour mesh and reads its surface back
 * out. A route goes through three stages: both ends are snapped to polygons, a search links them
 * into a chain of polygons, and that chain is pulled tight into corners. When the goal cannot be
 * reached, NearestReachable supplies another end before the last stage. All queries share one
 * query object, whose search state changes even in const methods, so two threads must not query
 * the same NavMesh at once.
 */
#include "platform/navigation/NavMesh.h"

#include <cstddef>
#include <limits>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/engine/Assert.h"

namespace zv {
namespace {

// A search that uses up the pool settles for the best route found so far, so a goal can come out
// partial although a way to it exists.
constexpr int kQueryNodes = 4096;  // Detour's search node pool

}  // namespace

NavMesh::NavMesh(dtNavMesh* mesh, const NavBuildSettings& settings)
    : mesh_(mesh),
      query_(dtAllocNavMeshQuery()),
      filter_(std::make_unique<dtQueryFilter>()),
      settings_(settings) {
  ZV_ASSERT(mesh_ != nullptr);
  // The call stands outside the assertion so that it runs even if assertions are compiled out.
  [[maybe_unused]] const dtStatus s = query_->init(mesh_, kQueryNodes);
  ZV_ASSERT(dtStatusSucceed(s));
  // Every area, every polygon flag.
  filter_->setIncludeFlags(0xffff);
  filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
  // The query points into the mesh, so it is freed first.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const {
  // Clearing first means that no early return leaves corners from an earlier call.
  path.ClearCorners();
  const float* extents = &kQueryHalfExtents.x;
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  glm::vec3 start(0.0f), end(0.0f);
  query_->findNearestPoly(&from.x, extents, filter_.get(), &startRef, &start.x);
  query_->findNearestPoly(&to.x, extents, filter_.get(), &endRef, &end.x);
  // The reference is the test for a miss: the search also reports success when no polygon lies
  // within the box, leaving it 0.
  if (!startRef || !endRef) return false;

  dtPolyRef polys[kMaxPathPolygons];
  int polyCount = 0;
  const dtStatus found = query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), polys,
                                          &polyCount, kMaxPathPolygons);
  if (dtStatusFailed(found) || polyCount == 0) return false;
  // The second test catches a chain cut off at kMaxPathPolygons, which ends short of endRef
  // without needing the partial flag.
  const bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
  if (partial) {
    // The search stops at the polygon whose middle came nearest, which may lie on the far side
    // of an obstacle: head for the reachable point truly nearest instead.
    uint64_t nearestRef = 0;
    if (NearestReachable(startRef, start, to, nearestRef, end)) {
      // The first chain leads to another polygon, so it is searched again for the new end.
      // `partial` keeps its value, so reaching the substitute end does not make the route
      // complete.
      query_->findPath(startRef, static_cast<dtPolyRef>(nearestRef), &start.x, &end.x,
                       filter_.get(), polys, &polyCount, kMaxPathPolygons);
    } else {
      query_->closestPointOnPoly(polys[polyCount - 1], &to.x, &end.x, nullptr);
    }
    if (polyCount == 0) return false;
  }

  float points[kMaxCorners * 3];
  int count = 0;
  const dtStatus straight = query_->findStraightPath(&start.x, &end.x, polys, polyCount, points,
                                                     nullptr, nullptr, &count, kMaxCorners);
  if (dtStatusFailed(straight) || count == 0) return false;
  path.corners.reserve(count);
  for (int i = 0; i < count; ++i) {
    const float* p = &points[static_cast<std::ptrdiff_t>(i) * 3];
    path.corners.emplace_back(p[0], p[1], p[2]);
  }
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& point) const {
  dtPolyRef ref = 0;
  glm::vec3 nearest(0.0f);
  query_->findNearestPoly(&point.x, &kQueryHalfExtents.x, filter_.get(), &ref, &nearest.x);
  if (!ref) return std::nullopt;
  return nearest;
}

// Spreads out from the start polygon through linked polygons, so a separate island near the target
// is never a candidate. With the start 10 m from the target the radius is 21 m; the extra metre
// keeps the circle from shrinking to nothing when the two coincide. `ref` and `point` stay
// untouched on failure.
bool NavMesh::NearestReachable(uint64_t startRef, const glm::vec3& startPos,
                               const glm::vec3& target, uint64_t& ref, glm::vec3& point) const {
  // Any point at most |target - start| from the target is within twice that of the start.
  const float radius = 2.0f * glm::distance(startPos, target) + 1.0f;
  std::vector<dtPolyRef> refs(kMaxReachCandidates);
  int count = 0;
  query_->findPolysAroundCircle(static_cast<dtPolyRef>(startRef), &startPos.x, radius,
                                filter_.get(), refs.data(), nullptr, nullptr, &count,
                                kMaxReachCandidates);
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i < count; ++i) {
    glm::vec3 p(0.0f);
    if (dtStatusFailed(query_->closestPointOnPoly(refs[i], &target.x, &p.x, nullptr))) continue;
    // Squared distances order the same way, so no root is needed; on a tie the earlier polygon
    // stays.
    const float d = glm::dot(p - target, p - target);
    if (d < best) {
      best = d;
      ref = refs[i];
      point = p;
    }
  }
  return count > 0 && best < std::numeric_limits<float>::infinity();
}

int NavMesh::polygonCount() const {
  int count = 0;
  // The const reference selects Detour's public getTile; the non-const overload is private.
  const dtNavMesh& mesh = *mesh_;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

std::vector<glm::vec3> NavMesh::Triangles() const {
  std::vector<glm::vec3> out;
  const dtNavMesh& mesh = *mesh_;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      // Off-mesh connections are stored as polygons too but have no surface to draw.
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const dtPolyDetail& detail = tile->detailMeshes[p];
      for (int k = 0; k < detail.triCount; ++k) {
        // Each detail triangle takes four bytes: three corner indices and one of edge flags.
        const unsigned char* tri =
            &tile->detailTris[static_cast<std::size_t>(detail.triBase + k) * 4];
        for (int j = 0; j < 3; ++j) {
          // A corner is one of the polygon's own vertices or one the detail mesh added.
          const bool own = tri[j] < poly.vertCount;
          // In a polygon of 5 vertices, corner 4 is its own last vertex, while corner 6 is the
          // detail vertex at vertBase + 1.
          const std::size_t at =
              own ? poly.verts[tri[j]] : detail.vertBase + tri[j] - poly.vertCount;
          const float* v = own ? &tile->verts[at * 3] : &tile->detailVerts[at * 3];
          out.emplace_back(v[0], v[1], v[2]);
        }
      }
    }
  }
  return out;
}

}  // namespace zv
