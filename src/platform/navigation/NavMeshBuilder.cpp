/*
 * Turns collider triangles and a walker's measures into a one-tile Detour mesh, or nullptr with an
 * error text. Build checks its input, then asks the process-wide tile cache; on a miss or a forced
 * build it runs the steps in order: Configure sizes the grid, Voxelize fills the height field,
 * Partition reduces it to polygons with height detail, and ToTile serializes them. Both routes end
 * in MeshOfTile, which gives the mesh its own copy of the bytes. Stages carries the Recast
 * objects, each step relying on what the one before left there.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavTileCache.h"

namespace zv {
namespace {

constexpr unsigned short kWalkableFlag = 1;  // every walkable polygon; queries include all flags
constexpr float kMinCellSize = 0.05f;
constexpr int kMaxGridCells =
    4096;  // per side: keeps a stray far-away collider from exhausting memory

// Recast's intermediate results, freed together.
struct Stages {
  // Null until its step allocates it, so an early return can destroy a half-filled Stages:
  // Recast's free functions accept null.
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~Stages() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

// Converts metres to whole cells, rounding to the strict side: height and radius up, climb down.
// With radius 0.5, height 2 and step 0.4, cs is about 0.167 and ch about 0.083, which gives 24
// cells of headroom, 3 of radius and 4 of climb (4.8 cut down, about 0.33 m).
rcConfig Configure(const NavGeometry& g, const NavBuildSettings& s) {
  rcConfig c{};
  // The minimum takes over for radii under 0.15: a radius of 0.1 gets cells of 0.05, not 0.033.
  c.cs = std::max(kMinCellSize, s.agentRadius / 3.0f);
  c.ch = c.cs / 2.0f;
  c.walkableSlopeAngle = s.maxSlope;
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.stepHeight / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
  c.maxSimplificationError = 1.3f;
  c.minRegionArea = 8 * 8;
  c.mergeRegionArea = 20 * 20;
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.detailSampleDist = 6.0f * c.cs;
  c.detailSampleMaxError = c.ch;
  rcCalcBounds(g.vertices.data(), g.vertexCount(), c.bmin, c.bmax);
  rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
  return c;
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool Voxelize(rcContext& ctx, const NavGeometry& g, const rcConfig& c, Stages& st,
              std::string* error) {
  st.solid = rcAllocHeightfield();
  if (!st.solid ||
      !rcCreateHeightfield(&ctx, *st.solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) {
    return Fail(error, "the height field could not be made");
  }
  // Marking sets only the triangles within the slope limit and leaves the rest, so all must start
  // as null areas. Steep triangles are still rasterized below, as obstacles.
  std::vector<unsigned char> areas(g.triangleCount(), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, g.vertices.data(), g.vertexCount(),
                          g.triangles.data(), g.triangleCount(), areas.data());
  if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; })) {
    return Fail(error, "no collider has ground flat enough to walk on");
  }
  if (!rcRasterizeTriangles(&ctx, g.vertices.data(), g.vertexCount(), g.triangles.data(),
                            areas.data(), g.triangleCount(), *st.solid, c.walkableClimb)) {
    return Fail(error, "the triangles could not be rasterized");
  }
  // The order matters: this filter makes low obstacles walkable again when they are within a climb
  // of the ground, and run later it could undo the next two, which take away ledges and spots
  // without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *st.solid);
  rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *st.solid);
  rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *st.solid);
  return true;
}

bool Partition(rcContext& ctx, const rcConfig& c, Stages& st, std::string* error) {
  st.compact = rcAllocCompactHeightfield();
  if (!st.compact ||
      !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *st.solid, *st.compact)) {
    return Fail(error, "the compact height field could not be made");
  }
  // Erosion comes first so that the regions, and the polygons made from them, keep the agent's
  // centre a radius away from walls. The regions are then grown from the distance field. The
  // border is 0 because a single tile has no neighbours.
  if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *st.compact) ||
      !rcBuildDistanceField(&ctx, *st.compact) ||
      !rcBuildRegions(&ctx, *st.compact, 0, c.minRegionArea, c.mergeRegionArea)) {
    return Fail(error, "the walkable area could not be divided into regions");
  }
  st.contours = rcAllocContourSet();
  if (!st.contours ||
      !rcBuildContours(&ctx, *st.compact, c.maxSimplificationError, c.maxEdgeLen, *st.contours)) {
    return Fail(error, "the region outlines could not be traced");
  }
  st.polys = rcAllocPolyMesh();
  if (!st.polys || !rcBuildPolyMesh(&ctx, *st.contours, c.maxVertsPerPoly, *st.polys)) {
    return Fail(error, "the polygons could not be made");
  }
  // Recast counts an empty mesh as success, for instance when erosion has used up every narrow
  // strip.
  if (st.polys->npolys == 0) {
    return Fail(error, "no walkable place is wide and high enough for the agent");
  }
  st.detail = rcAllocPolyMeshDetail();
  if (!st.detail || !rcBuildPolyMeshDetail(&ctx, *st.polys, *st.compact, c.detailSampleDist,
                                           c.detailSampleMaxError, *st.detail)) {
    return Fail(error, "the height detail could not be made");
  }
  return true;
}

// The Detour tile of the polygons, as the bytes a Detour mesh is made from; empty on failure.
std::vector<unsigned char> ToTile(const rcConfig& c, const NavBuildSettings& s, Stages& st,
                                  std::string* error) {
  rcPolyMesh& pm = *st.polys;
  for (int i = 0; i < pm.npolys; ++i) {
    // Detour's filter rejects a polygon whose flags are 0, so without this the mesh would load but
    // no route would be found.
    if (pm.areas[i] == RC_WALKABLE_AREA) pm.flags[i] = kWalkableFlag;
  }
  dtNavMeshCreateParams p{};
  p.verts = pm.verts;
  p.vertCount = pm.nverts;
  p.polys = pm.polys;
  p.polyAreas = pm.areas;
  p.polyFlags = pm.flags;
  p.polyCount = pm.npolys;
  p.nvp = pm.nvp;
  p.detailMeshes = st.detail->meshes;
  p.detailVerts = st.detail->verts;
  p.detailVertsCount = st.detail->nverts;
  p.detailTris = st.detail->tris;
  p.detailTriCount = st.detail->ntris;
  // These three are in metres, unlike the cell counts of the same names in rcConfig.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.stepHeight;
  rcVcopy(p.bmin, pm.bmin);
  rcVcopy(p.bmax, pm.bmax);
  p.cs = c.cs;
  p.ch = c.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size) || size <= 0) {
    dtFree(data);
    Fail(error, "the Detour tile could not be made");
    return {};
  }
  std::vector<unsigned char> tile(data, data + size);
  dtFree(data);
  return tile;
}

// A Detour mesh of one tile, which it owns (a copy of `tile`); nullptr on failure.
dtNavMesh* MeshOfTile(const std::vector<unsigned char>& tile, std::string* error) {
  const int size = static_cast<int>(tile.size());
  auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!data || !mesh) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    Fail(error, "the Detour mesh could not be made");
    return nullptr;
  }
  // Detour writes its links into the tile it is given and, with DT_TILE_FREE_DATA, frees it along
  // with the mesh. Hence a dtAlloc copy: the caller's bytes stay as built and can still go to the
  // cache.
  std::memcpy(data, tile.data(), tile.size());
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    Fail(error, "the Detour mesh could not be made");
    return nullptr;
  }
  return mesh;
}

}  // namespace

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavGeometry& geometry,
                                               const NavBuildSettings& settings, std::string* error,
                                               Reuse reuse) {
  if (const std::string problem = settings.Problem(); !problem.empty()) {
    Fail(error, problem);
    return nullptr;
  }
  if (geometry.empty()) {
    Fail(error, "no static collider on its layers");
    return nullptr;
  }
  if (reuse == Reuse::KeptTile) {
    if (const auto tile = NavTileCache::Process().Find(geometry, settings)) {
      dtNavMesh* mesh = MeshOfTile(*tile, error);
      return mesh ? std::make_unique<NavMesh>(mesh, settings) : nullptr;
    }
  }
  const rcConfig config = Configure(geometry, settings);
  // Checked before the height field is allocated from these sizes. A side is 0 when the colliders
  // span less than half a cell; at cells of 0.167 m the upper limit is about 680 m.
  if (config.width <= 0 || config.height <= 0 || config.width > kMaxGridCells ||
      config.height > kMaxGridCells) {
    Fail(error, "the colliders span " + std::to_string(config.width) + " x " +
                    std::to_string(config.height) + " cells (at most " +
                    std::to_string(kMaxGridCells) + " a side)");
    return nullptr;
  }
  rcContext ctx(false);  // no timers or Recast log: failures are reported here
  Stages stages;
  if (!Voxelize(ctx, geometry, config, stages, error) || !Partition(ctx, config, stages, error)) {
    return nullptr;
  }
  std::vector<unsigned char> tile = ToTile(config, settings, stages, error);
  if (tile.empty()) return nullptr;
  dtNavMesh* mesh = MeshOfTile(tile, error);
  if (!mesh) return nullptr;
  // Kept only once a mesh has been made from it; after BuildAgain it replaces the older entry. The
  // move must follow MeshOfTile, which reads the bytes.
  NavTileCache::Process().Keep(geometry, settings, std::move(tile));
  return std::make_unique<NavMesh>(mesh, settings);
}

void NavMeshBuilder::ForgetBuilt() {
  NavTileCache::Process().Clear();
}

}  // namespace zv
