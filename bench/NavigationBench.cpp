// Navigation on the shipped classroom (its room and corridor), each subject against the bare
// library in the same run:
//  - the guidance line's per-frame route (Navigation::CalculatePath: two nearest polygons, the
//    path, the straight path) against the same four Detour calls on the same query object;
//  - building the mesh (NavSurface gathering the colliders, NavMeshBuilder, the Detour mesh and
//    query) against the bare Recast pipeline and dtCreateNavMeshData on the same triangles;
//  - 30 agents walking (NavigationSystem::FixedStep: syncing objects in and out, braking,
//    measuring the rest of each route, dtCrowd::update) against dtCrowd::update alone with 30
//    agents on the same mesh.

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavSurface.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/SceneLoader.h"

namespace {

// Both crowd benchmarks loop to this count, and Home and Away space their places along the aisles
// to suit it.
constexpr int kAgents = 30;
// Fifty steps a second. Both crowd benchmarks advance by this same step, so their times per
// iteration compare directly.
constexpr double kFixedStep = 0.02;
// The guidance line's route: from the teacher's place at the front, round the desks, through the
// door to the far end of the corridor.
const glm::vec3 kFrom{-4.2f, 0.0f, -3.4f};
const glm::vec3 kTo{7.4f, 0.0f, 3.3f};

// The shipped classroom, built and switched on, in a world of its own.
struct Classroom {
  zv::World world;
  zv::ContentFolder content{std::string(ZV_CONTENT_DIR)};
  // Built from content, and members initialise in declaration order, so content has to stay
  // declared above it.
  zv::AssetDatabase assets{content};
  zv::NavSurface* surface = nullptr;
  // Empty means the classroom is ready. The constructor reports failure only here, so each
  // benchmark tests it before touching surface or the mesh, which may be null otherwise.
  std::string error;

  Classroom() {
    zv::log::SetStdoutEnabled(false);
    std::ifstream in(std::string(ZV_CONTENT_DIR) + "/scenes/Classroom.scene.json");
    // With exceptions switched off by the last argument, a missing or malformed file gives a
    // discarded value, which goes on to BuildScene instead of throwing here.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    zv::ContentErrors errors;
    // The same error list is passed to BuildScene afterwards, so if the scene then fails, the
    // first message reported may come from the project load.
    content.LoadProject(world.project(), errors);
    zv::SceneLoader loader(world, content, assets);
    zv::Scene* scene = loader.BuildScene("Classroom", doc, errors);
    if (!scene) {
      error = errors.empty() ? "the classroom does not load" : errors.front().ToString();
      return;
    }
    world.ActivateScene(scene);
    for (zv::GameObject* root : scene->roots()) {
      // Only root objects are compared, by exact name. This comes before the search for the
      // surface and the mesh check below.
      if (root->name == "Room") root->SetActive(true);
    }
    surface = world.FindObjectOfType<zv::NavSurface>();
    // Nothing here calls Rebuild or steps the world, so the mesh has to exist as soon as the scene
    // is active and the room switched on.
    if (!surface || !nav().mesh()) error = "the classroom has no navigation mesh";
  }
  zv::NavigationSystem& nav() { return zv::NavigationSystem::Of(world); }
};

// [SECTION] The guidance route

void BM_GuidanceRoute_CalculatePath(benchmark::State& state) {
  Classroom room;
  if (!room.error.empty()) return state.SkipWithError(room.error.c_str());
  // Declared outside the loop, so every iteration fills the same object, and the corner count can
  // be read from the last route.
  zv::NavPath path;
  for (auto _ : state) {
    zv::Navigation::CalculatePath(kFrom, kTo, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
  state.SetItemsProcessed(state.iterations());
}

void BM_GuidanceRoute_DetourCalls(benchmark::State& state) {
  Classroom room;
  if (!room.error.empty()) return state.SkipWithError(room.error.c_str());
  const zv::NavMesh& mesh = *room.nav().mesh();
  dtNavMeshQuery& q = mesh.detourQuery();
  // The three floats of a glm::vec3 lie next to each other, so the address of x serves as the
  // float[3] Detour expects; kFrom and kTo are passed the same way.
  const float* extents = &zv::NavMesh::kQueryHalfExtents.x;
  // Both buffers are sized once to the limits given to the queries below, so the timed loop
  // allocates nothing for results. A corner takes three floats.
  std::vector<dtPolyRef> polys(zv::NavMesh::kMaxPathPolygons);
  std::vector<float> corners(static_cast<size_t>(zv::NavMesh::kMaxCorners) * 3);
  int count = 0;
  for (auto _ : state) {
    dtPolyRef a = 0, b = 0;
    float start[3], end[3];
    q.findNearestPoly(&kFrom.x, extents, &mesh.filter(), &a, start);
    q.findNearestPoly(&kTo.x, extents, &mesh.filter(), &b, end);
    int n = 0;
    // The search runs between the snapped points start and end, not kFrom and kTo, because each
    // must lie on its polygon.
    q.findPath(a, b, start, end, &mesh.filter(), polys.data(), &n, zv::NavMesh::kMaxPathPolygons);
    // The two null arguments leave out the per-corner flags and polygon references, as only
    // positions are wanted.
    q.findStraightPath(start, end, polys.data(), n, corners.data(), nullptr, nullptr, &count,
                       zv::NavMesh::kMaxCorners);
    benchmark::DoNotOptimize(corners.data());
  }
  state.counters["corners"] = count;
  state.SetItemsProcessed(state.iterations());
}

// [SECTION] Building the mesh

void BM_NavMeshBuild_Surface(benchmark::State& state) {
  Classroom room;
  if (!room.error.empty()) return state.SkipWithError(room.error.c_str());
  for (auto _ : state) {
    room.surface->Rebuild();
    benchmark::DoNotOptimize(room.nav().mesh());
  }
  state.counters["polygons"] = room.surface->polygonCount();
  state.SetItemsProcessed(state.iterations());
}

// The Recast pipeline with the same settings the builder derives from the surface.
void BM_NavMeshBuild_BareRecast(benchmark::State& state) {
  Classroom room;
  if (!room.error.empty()) return state.SkipWithError(room.error.c_str());
  // The triangles are gathered once, ahead of the loop, so this baseline times the libraries
  // without the collider gathering that Rebuild includes.
  const zv::NavGeometry g =
      zv::NavGeometry::FromScene(*room.surface->gameObject()->scene(), room.surface->layers);
  const zv::NavBuildSettings s = room.surface->settings();
  rcConfig c{};
  // A third of the agent's radius, but never finer than 0.05. A radius of 0.375 gives cells of
  // 0.125 and a cell height of 0.0625; a radius of 0.1 is held at 0.05.
  c.cs = std::max(0.05f, s.agentRadius / 3.0f);
  c.ch = c.cs / 2.0f;
  c.walkableSlopeAngle = s.maxSlope;
  // Height and radius round up and climb rounds down, so voxel rounding never admits a gap too low
  // or a step too high. With a cell height of 0.0625, a height of 2 becomes 32 voxels and a step
  // of 0.4 becomes 6, not 6.4.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.stepHeight / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
  c.maxSimplificationError = 1.3f;
  // Region areas count cells, not world units: at a cell size of 0.125, 64 cells cover 1 square
  // unit and 400 cover 6.25.
  c.minRegionArea = 64;
  c.mergeRegionArea = 400;
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.detailSampleDist = 6.0f * c.cs;
  c.detailSampleMaxError = c.ch;
  // The grid size is worked out from these bounds, so this call must come first.
  rcCalcBounds(g.vertices.data(), g.vertexCount(), c.bmin, c.bmax);
  rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
  rcContext ctx(false);
  int polygons = 0;
  for (auto _ : state) {
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch);
    // Zero is Recast's unwalkable area. The marking call writes only to triangles within the slope
    // limit, so the others keep this value.
    std::vector<unsigned char> areas(g.triangleCount(), 0);
    rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, g.vertices.data(), g.vertexCount(),
                            g.triangles.data(), g.triangleCount(), areas.data());
    rcRasterizeTriangles(&ctx, g.vertices.data(), g.vertexCount(), g.triangles.data(), areas.data(),
                         g.triangleCount(), *hf, c.walkableClimb);
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *hf, *chf);
    // Shrinking the walkable area by the agent's radius must precede the distance field and
    // regions, which are built from what remains.
    rcErodeWalkableArea(&ctx, c.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, c.minRegionArea, c.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *cset);
    rcPolyMesh* pm = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, c.maxVertsPerPoly, *pm);
    rcPolyMeshDetail* dm = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pm, *chf, c.detailSampleDist, c.detailSampleMaxError, *dm);
    // Detour's default filter rejects polygons whose flags are all zero, so each one gets a bit.
    for (int i = 0; i < pm->npolys; ++i) pm->flags[i] = 1;
    dtNavMeshCreateParams p{};
    p.verts = pm->verts;
    p.vertCount = pm->nverts;
    p.polys = pm->polys;
    p.polyAreas = pm->areas;
    p.polyFlags = pm->flags;
    p.polyCount = pm->npolys;
    p.nvp = pm->nvp;
    p.detailMeshes = dm->meshes;
    p.detailVerts = dm->verts;
    p.detailVertsCount = dm->nverts;
    p.detailTris = dm->tris;
    p.detailTriCount = dm->ntris;
    // These three are in world units, unlike the rcConfig fields of the same names, which are in
    // voxels.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.stepHeight;
    rcVcopy(p.bmin, pm->bmin);
    rcVcopy(p.bmax, pm->bmax);
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&p, &data, &size);
    dtNavMesh* mesh = dtAllocNavMesh();
    // The flag hands data to the mesh, so dtFreeNavMesh releases it and it must not be freed
    // separately.
    mesh->init(data, size, DT_TILE_FREE_DATA);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 4096);
    // Read before the poly mesh is freed below.
    polygons = pm->npolys;
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    rcFreePolyMeshDetail(dm);
    rcFreePolyMesh(pm);
    rcFreeContourSet(cset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(hf);
  }
  state.counters["polygons"] = polygons;
  state.SetItemsProcessed(state.iterations());
}

// [SECTION] Thirty agents

// Where agent i stands and where it walks to: the classroom's front and back aisles, crossing.
glm::vec3 Home(int i) {
  // Even agents start at z -3.4 and odd ones at 3.4, with x running from -4.2 for agent 0 to 3.92
  // for agent 29.
  return {-4.2f + 0.28f * static_cast<float>(i), 0.0f, i % 2 ? 3.4f : -3.4f};
}
glm::vec3 Away(int i) {
  // Home with x and z negated: agent 0 walks from (-4.2, -3.4) to (4.2, 3.4), so all routes cross
  // around the middle.
  return {4.2f - 0.28f * static_cast<float>(i), 0.0f, i % 2 ? -3.4f : 3.4f};
}

void BM_ThirtyAgents_NavigationStep(benchmark::State& state) {
  Classroom room;
  if (!room.error.empty()) return state.SkipWithError(room.error.c_str());
  std::vector<zv::NavAgent*> agents;
  for (int i = 0; i < kAgents; ++i) {
    zv::GameObject* o = room.world.CreateGameObject("Agent" + std::to_string(i));
    o->transform()->SetPosition(Home(i));
    auto* a = o->AddComponent<zv::NavAgent>();
    // Radius and speed match the dtCrowdAgentParams of the bare crowd benchmark; change them
    // together.
    a->radius = 0.3f;
    a->speed = 2.0f;
    agents.push_back(a);
  }
  room.nav().FixedStep(room.world, kFixedStep);  // they join the crowd
  for (int i = 0; i < kAgents; ++i) agents[i]->SetDestination(Away(i));
  for (auto _ : state) room.nav().FixedStep(room.world, kFixedStep);
  // An item is one step of the whole crowd, not one agent.
  state.SetItemsProcessed(state.iterations());
}

void BM_ThirtyAgents_CrowdUpdateOnly(benchmark::State& state) {
  Classroom room;
  if (!room.error.empty()) return state.SkipWithError(room.error.c_str());
  const zv::NavMesh& mesh = *room.nav().mesh();
  dtCrowd* crowd = dtAllocCrowd();
  // Room for 128 agents of radius up to 1.0, which covers the 30 agents of radius 0.3 added below.
  crowd->init(128, 1.0f, &mesh.detourMesh());
  // Zeroed first, so the query filter type is 0, the same filter that getFilter(0) supplies for
  // the target lookup.
  dtCrowdAgentParams p{};
  p.radius = 0.3f;
  p.height = 2.0f;
  p.maxSpeed = 2.0f;
  p.maxAcceleration = 8.0f;
  p.collisionQueryRange = 3.6f;
  p.pathOptimizationRange = 9.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                  DT_CROWD_OPTIMIZE_TOPO;
  for (int i = 0; i < kAgents; ++i) {
    const glm::vec3 home = Home(i), away = Away(i);
    const int idx = crowd->addAgent(&home.x, &p);
    dtPolyRef ref = 0;
    float nearest[3];
    // A move target needs a polygon and a point on it, so the destination is snapped to the mesh
    // first.
    mesh.detourQuery().findNearestPoly(&away.x, &zv::NavMesh::kQueryHalfExtents.x,
                                       crowd->getFilter(0), &ref, nearest);
    crowd->requestMoveTarget(idx, ref, nearest);
  }
  for (auto _ : state) crowd->update(static_cast<float>(kFixedStep), nullptr);
  // The crowd refers to the classroom's mesh, so it is freed while room is still alive.
  dtFreeCrowd(crowd);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_GuidanceRoute_CalculatePath)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(BM_GuidanceRoute_DetourCalls)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(BM_NavMeshBuild_Surface)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_NavMeshBuild_BareRecast)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_ThirtyAgents_NavigationStep)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(BM_ThirtyAgents_CrowdUpdateOnly)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

}  // namespace
