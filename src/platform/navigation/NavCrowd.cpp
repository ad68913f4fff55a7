#include "platform/navigation/NavCrowd.h"

#include <cstddef>
#include <limits>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "platform/engine/Assert.h"
#include "platform/navigation/NavMesh.h"

namespace zv {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kSlideTolerance = 1e-3f;  // metres: a slid route end this close got there
constexpr unsigned char kSteering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

glm::vec3 Vec(const float* v) {
  return {v[0], v[1], v[2]};
}

dtCrowdAgentParams ToDetour(const NavCrowd::Params& p) {
  dtCrowdAgentParams d{};
  d.radius = p.radius;
  d.height = p.height;
  d.maxSpeed = p.maxSpeed;
  d.maxAcceleration = p.maxAcceleration;
  d.collisionQueryRange = p.radius * 12.0f;
  d.pathOptimizationRange = p.radius * 30.0f;
  d.separationWeight = 0.0f;
  d.updateFlags = kSteering;
  d.obstacleAvoidanceType = 0;
  d.queryFilterType = 0;
  return d;
}

bool Pending(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, float maxAgentRadius)
    : mesh_(mesh),
      crowd_(dtAllocCrowd()),
      remaining_(kMaxAgents, kInfinity),
      partial_(kMaxAgents, 0),
      settled_(kMaxAgents, NavPathStatus::Invalid),
      settledPath_(kMaxAgents, 0),
      deferred_(kMaxAgents, 0),
      deferredTarget_(kMaxAgents, glm::vec3(0.0f)),
      active_(kMaxAgents, nullptr) {
  [[maybe_unused]] const bool ok = crowd_->init(kMaxAgents, maxAgentRadius, &mesh.detourMesh());
  ZV_ASSERT(ok);
  // Routes over every area, as the mesh's own queries.
  dtQueryFilter* filter = crowd_->getEditableFilter(0);
  filter->setIncludeFlags(0xffff);
  filter->setExcludeFlags(0);
}

NavCrowd::~NavCrowd() {
  dtFreeCrowd(crowd_);
}

int NavCrowd::Add(const glm::vec3& position, const Params& params) {
  const dtCrowdAgentParams p = ToDetour(params);
  const int index = crowd_->addAgent(&position.x, &p);
  if (index >= 0) {
    joined_ = true;
    remaining_[index] = kInfinity;
    partial_[index] = 0;
    settled_[index] = NavPathStatus::Invalid;
    settledPath_[index] = 0;
    deferred_[index] = 0;
  }
  return index;
}

void NavCrowd::Remove(int index) {
  crowd_->removeAgent(index);
}

void NavCrowd::SetParams(int index, const Params& params) {
  const dtCrowdAgentParams p = ToDetour(params);
  crowd_->updateAgentParameters(index, &p);
}

bool NavCrowd::RequestTarget(int index, const glm::vec3& target) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(index);
  if (!ag || !ag->active) return false;
  dtPolyRef ref = 0;
  glm::vec3 nearest(0.0f);
  mesh_.detourQuery().findNearestPoly(&target.x, &NavMesh::kQueryHalfExtents.x, &mesh_.filter(),
                                      &ref, &nearest.x);
  if (!ref) {
    ResetTarget(index);
    return false;
  }
  if (PlanningLongRoute(index)) {
    // Restarting the plan would throw away the work done on it; the newest target follows.
    deferred_[index] = 1;
    deferredTarget_[index] = target;
    return true;
  }
  deferred_[index] = 0;
  return Request(index, ref, nearest);
}

bool NavCrowd::Request(int index, uint64_t ref, const glm::vec3& nearest) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(index);
  // A target that moves inside the polygon it was on (the teacher walking about) slides the end
  // of the route instead of planning it anew.
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ref == ag->targetRef && !partial_[index] &&
      ag->corridor.getLastPoly() == ref) {
    ag->corridor.moveTargetPosition(&nearest.x, &mesh_.detourQuery(), &mesh_.filter());
    // The slide may end across the polygon's edge; the target is then on the polygon where
    // the route ends (else the route would look as if it stopped short of it).
    const glm::vec3 slid = Vec(ag->corridor.getTarget());
    if (glm::distance(slid, nearest) <= kSlideTolerance) {
      dtVcopy(ag->targetPos, ag->corridor.getTarget());
      ag->targetRef = ag->corridor.getLastPoly();
      return true;
    }
  }
  // An unreachable target: the crowd is sent to the reachable point nearest to it, which the
  // whole-mesh search finds (the crowd's own first search looks only a few polygons ahead).
  uint64_t endRef = ref;
  glm::vec3 end = nearest;
  partial_[index] = ReachableEnd(index, ref, end, endRef) ? 0 : 1;
  remaining_[index] = kInfinity;
  return crowd_->requestMoveTarget(index, static_cast<dtPolyRef>(endRef), &end.x);
}

bool NavCrowd::PlanningLongRoute(int index) const {
  const unsigned char state = crowd_->getAgent(index)->targetState;
  return state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavCrowd::ReachableEnd(int index, uint64_t ref, glm::vec3& end, uint64_t& endRef) const {
  const dtCrowdAgent* ag = crowd_->getAgent(index);
  const dtPolyRef start = ag->corridor.getFirstPoly();
  if (!start) return true;  // the crowd finds out itself
  std::vector<dtPolyRef> polys(NavMesh::kMaxPathPolygons);
  int count = 0;
  const dtStatus s = mesh_.detourQuery().findPath(start, static_cast<dtPolyRef>(ref), ag->npos,
                                                  &end.x, &mesh_.filter(), polys.data(), &count,
                                                  NavMesh::kMaxPathPolygons);
  if (dtStatusFailed(s) || count == 0) return true;
  if (polys[count - 1] == ref && !dtStatusDetail(s, DT_PARTIAL_RESULT)) return true;
  const glm::vec3 target = end;
  if (!mesh_.NearestReachable(start, Vec(ag->npos), target, endRef, end)) {
    endRef = polys[count - 1];
    mesh_.detourQuery().closestPointOnPoly(polys[count - 1], &target.x, &end.x, nullptr);
  }
  return false;
}

void NavCrowd::ResetTarget(int index) {
  crowd_->resetMoveTarget(index);
  remaining_[index] = kInfinity;
  partial_[index] = 0;
  settled_[index] = NavPathStatus::Invalid;
  settledPath_[index] = 0;
  deferred_[index] = 0;
}

void NavCrowd::MoveTo(int index, const glm::vec3& position) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(index);
  if (!ag || !ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) return;
  ag->corridor.movePosition(&position.x, &mesh_.detourQuery(), &mesh_.filter());
  dtVcopy(ag->npos, ag->corridor.getPos());
}

void NavCrowd::Update(float dt) {
  // Before any agent joined there is nothing to steer, plan or measure (a level whose walkers
  // are all switched off).
  if (!joined_) return;
  crowd_->update(dt, nullptr);
  // The agents in the crowd, in index order; their slots follow from their place in the array.
  const int count = crowd_->getActiveAgents(active_.data(), kMaxAgents);
  const dtCrowdAgent* first = crowd_->getAgent(0);
  for (int k = 0; k < count; ++k) {
    const dtCrowdAgent* ag = active_[k];
    const int i = static_cast<int>(ag - first);
    if (!Pending(ag->targetState)) {
      const bool valid =
          ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0;
      settledPath_[i] = valid ? 1 : 0;
      settled_[i] = settledPath_[i] ? StatusNow(i) : NavPathStatus::Invalid;
    }
    if (deferred_[i] && !PlanningLongRoute(i)) {
      deferred_[i] = 0;
      RequestTarget(i, deferredTarget_[i]);
    }
    remaining_[i] = MeasureRemaining(i);
  }
}

float NavCrowd::MeasureRemaining(int index) const {
  const dtCrowdAgent* ag = crowd_->getAgent(index);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0) {
    return kInfinity;
  }
  // The whole route: the crowd itself only looks a few corners ahead.
  float points[NavMesh::kMaxCorners * 3];
  int count = 0;
  const dtStatus s = mesh_.detourQuery().findStraightPath(
      ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
      points, nullptr, nullptr, &count, NavMesh::kMaxCorners);
  if (dtStatusFailed(s) || count == 0) return kInfinity;
  float length = 0.0f;
  glm::vec3 at = Vec(ag->npos);
  for (int i = 0; i < count; ++i) {
    const glm::vec3 next = Vec(&points[static_cast<std::ptrdiff_t>(i) * 3]);
    length += glm::distance(at, next);
    at = next;
  }
  return length;
}

NavPathStatus NavCrowd::StatusNow(int index) const {
  const dtCrowdAgent* ag = crowd_->getAgent(index);
  // Whether the target itself is reachable was found out when it was requested.
  const bool partial = partial_[index] || ag->corridor.getLastPoly() != ag->targetRef;
  return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

NavCrowd::State NavCrowd::Read(int index) const {
  State st;
  const dtCrowdAgent* ag = crowd_->getAgent(index);
  if (!ag || !ag->active) return st;
  st.position = Vec(ag->npos);
  st.desiredVelocity = Vec(ag->nvel);
  st.velocity = Vec(ag->vel);
  st.onMesh = ag->state != DT_CROWDAGENT_STATE_INVALID;
  st.pending = Pending(ag->targetState) || deferred_[index];
  if (st.pending) {
    // Until the crowd has planned the whole way, its corridor ends short of the target: the
    // route it walks on meanwhile is reported as it last stood.
    st.hasPath = settledPath_[index] && ag->corridor.getPathCount() > 0;
    st.status = st.hasPath ? settled_[index] : NavPathStatus::Invalid;
    st.remaining = kInfinity;
    return st;
  }
  st.hasPath = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0;
  if (st.hasPath) st.status = StatusNow(index);
  st.remaining = remaining_[index];
  return st;
}

}  // namespace zv
