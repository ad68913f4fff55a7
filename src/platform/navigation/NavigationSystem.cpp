/*
 * Keeps one mesh and one crowd in step with the surface enabled last, and moves agents between
 * their transforms and the crowd. Changes to surfaces only set due_; BuildIfDue does the work
 * once, when a query, scene activation or fixed step next needs the mesh. An agent's crowdIndex_
 * is its slot in the present crowd, -1 when it has none, and written_ is the position last
 * exchanged with its transform, by which a move made elsewhere is noticed. The crowd refers to the
 * mesh, so it is dropped first and made last.
 */
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/Assert.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavSurface.h"

namespace zv {
namespace {

constexpr float kMinCrowdRadius = 1.0f;  // the crowd's placement search scales with it
constexpr float kMovedByHand = 1e-4f;    // metres: smaller differences are rounding

// Drops references to objects that are gone.
template <class T>
void Prune(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

float YawTowards(const glm::vec3& v) {
  // Zero degrees faces +z and 90 faces +x, hence x before z.
  return glm::degrees(std::atan2(v.x, v.z));
}

// From `from` toward `to` (degrees) by at most `step`, the short way round.
float TurnTowards(float from, float to, float step) {
  // From 350 to 10 the difference is -340, which becomes +20; with a step of 5 the result is 355.
  // The result is not wrapped, so it may pass 360.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return std::abs(d) <= step ? from + d : from + std::copysign(step, d);
}

}  // namespace

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
  // The crowd points into the mesh.
  crowd_.reset();
  mesh_.reset();
}

NavigationSystem& NavigationSystem::Of(World& world) {
  NavigationSystem* nav = world.GetSystem<NavigationSystem>();
  ZV_ASSERT(nav != nullptr);
  return *nav;
}

NavMesh* NavigationSystem::mesh() {
  BuildIfDue();
  return mesh_.get();
}

uint64_t NavigationSystem::meshVersion() {
  BuildIfDue();
  return meshVersion_;
}

NavSurface* NavigationSystem::surface() const {
  for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it) {
    if (*it) return it->Get();
  }
  return nullptr;
}

void NavigationSystem::ActivateScenes(World&) {
  BuildIfDue();
}

void NavigationSystem::AddSurface(NavSurface& surface) {
  Prune(surfaces_);
  surfaces_.emplace_back(&surface);
  due_ = true;
}

void NavigationSystem::RemoveSurface(NavSurface& surface) {
  std::erase_if(surfaces_, [&](const Ref<NavSurface>& r) { return !r || r.Get() == &surface; });
  // Removing a surface that was not the one built leaves the mesh and its version alone.
  if (built_.Get() == &surface || !built_) due_ = true;
}

void NavigationSystem::Rebuild(NavSurface& surface) {
  // A disabled surface is not in the list, so its request is ignored. Otherwise the surface in use
  // is rebuilt, even if another one asked.
  if (!surface.isActiveAndEnabled()) return;
  due_ = true;
  buildAgain_ = true;
}

void NavigationSystem::BuildIfDue() {
  if (!due_) return;
  // Cleared before building, so a failed build is logged once and not tried again on every query.
  due_ = false;
  const auto reuse = std::exchange(buildAgain_, false) ? NavMeshBuilder::Reuse::BuildAgain
                                                       : NavMeshBuilder::Reuse::KeptTile;
  // Counts failed builds and drops too, since routes from the old mesh no longer hold in either
  // case.
  ++meshVersion_;
  for (const Ref<NavAgent>& a : agents_) {
    if (a) a->crowdIndex_ = -1;  // they join the new crowd at the next step
  }
  crowd_.reset();
  mesh_.reset();
  built_ = Ref<NavSurface>();
  NavSurface* s = surface();
  if (!s) return;
  built_ = Ref<NavSurface>(s);
  std::string error;
  const NavGeometry geometry = NavGeometry::FromScene(*s->gameObject()->scene(), s->layers);
  mesh_ = NavMeshBuilder::Build(geometry, s->settings(), &error, reuse);
  if (!mesh_) {
    log::Error("NavSurface on \"" + s->gameObject()->Path() + "\": no navigation mesh: " + error +
               "; routes on it find nothing");
    return;
  }
  crowd_ = std::make_unique<NavCrowd>(*mesh_, std::max(kMinCrowdRadius, s->agentRadius));
}

void NavigationSystem::AddAgent(NavAgent& agent) {
  Prune(agents_);
  agents_.emplace_back(&agent);
  agent.crowdIndex_ = -1;
}

void NavigationSystem::RemoveAgent(NavAgent& agent) {
  Leave(agent);
  std::erase_if(agents_, [&](const Ref<NavAgent>& r) { return !r || r.Get() == &agent; });
}

NavCrowd::Params NavigationSystem::ParamsOf(const NavAgent& agent) const {
  NavCrowd::Params p;
  p.radius = std::max(agent.radius, 0.01f);
  p.height = std::max(agent.height, 0.01f);
  p.maxAcceleration = std::max(agent.acceleration, 0.0f);
  p.maxSpeed = std::max(agent.speed, 0.0f);
  if (agent.isStopped) p.maxSpeed = 0;
  if (agent.crowdIndex_ >= 0 && crowd_) {
    // Brakes so as to stand still at the stopping distance (v^2 = 2 a d).
    // Before a route is measured, the straight line to the destination stands in for it (a
    // route is never shorter), so an agent set off near its destination does not start moving.
    const NavCrowd::State st = crowd_->Read(agent.crowdIndex_);
    float left = std::numeric_limits<float>::infinity();
    if (st.hasPath && !st.pending) {
      left = st.remaining;
    } else if (agent.hasDestination_ && st.onMesh) {
      left = glm::distance(st.position, agent.destination_);
    }
    const float ahead = left - agent.stoppingDistance;
    if (ahead <= 0) {
      p.maxSpeed = 0;
    } else if (std::isfinite(ahead)) {
      // With an acceleration of 8 and 2 m to go beyond the stopping distance, the cap is sqrt(32),
      // about 5.7 m/s. It shrinks each step as the agent nears.
      p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2 * p.maxAcceleration * ahead));
    }
  }
  return p;
}

void NavigationSystem::Join(NavAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ >= 0) return;
  const glm::vec3 at = agent.transform()->position();
  // The index is still -1 here, so ParamsOf leaves out the braking, which needs a crowd state. If
  // Add gives a negative index, the agent stays off the crowd and FixedStep tries again.
  agent.crowdIndex_ = crowd_->Add(at, ParamsOf(agent));
  agent.written_ = at;
  if (agent.crowdIndex_ >= 0 && agent.hasDestination_) {
    // A destination outlives the crowd: an agent that joins again after a rebuild or warp gets its
    // target back here.
    crowd_->RequestTarget(agent.crowdIndex_, agent.destination_);
  }
}

void NavigationSystem::Leave(NavAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->Remove(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

NavCrowd::State NavigationSystem::StateOf(const NavAgent& agent) const {
  if (!crowd_ || agent.crowdIndex_ < 0) {
    NavCrowd::State none;
    // Infinite, so an agent off the crowd never looks as if it had arrived.
    none.remaining = std::numeric_limits<float>::infinity();
    none.position = agent.transform()->position();
    return none;
  }
  return crowd_->Read(agent.crowdIndex_);
}

bool NavigationSystem::RequestDestination(NavAgent& agent) {
  BuildIfDue();
  Join(agent);
  if (!crowd_ || agent.crowdIndex_ < 0) return false;
  // Reads the destination stored on the agent, which must be set before the call.
  return crowd_->RequestTarget(agent.crowdIndex_, agent.destination_);
}

void NavigationSystem::ResetPath(NavAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->ResetTarget(agent.crowdIndex_);
}

bool NavigationSystem::Warp(NavAgent& agent, const glm::vec3& position) {
  NavMesh* m = mesh();
  if (!m || !crowd_) return false;
  // Sampled before the agent leaves the crowd, so a warp to a place off the mesh changes nothing.
  const std::optional<glm::vec3> onMesh = m->SamplePosition(position);
  if (!onMesh) return false;
  Leave(agent);
  // Must come before Join, which takes the start position from the transform.
  agent.transform()->SetPosition(*onMesh);
  Join(agent);
  return agent.crowdIndex_ >= 0;
}

void NavigationSystem::SyncIn(NavAgent& agent) {
  if (agent.crowdIndex_ < 0 || !agent.updatePosition) return;
  const glm::vec3 at = agent.transform()->position();
  if (glm::distance(at, agent.written_) <= kMovedByHand) return;
  if (!crowd_->Read(agent.crowdIndex_).onMesh) {
    // Off the mesh: try again from where it was put.
    Leave(agent);
    Join(agent);
    return;
  }
  crowd_->MoveTo(agent.crowdIndex_, at);
}

void NavigationSystem::SyncOut(NavAgent& agent, float dt) {
  if (agent.crowdIndex_ < 0) return;
  const NavCrowd::State st = crowd_->Read(agent.crowdIndex_);
  if (!st.onMesh) return;
  Transform* t = agent.transform();
  if (agent.updatePosition) {
    t->SetPosition(st.position);
    // Read back from the transform rather than taken from the crowd, so that any rounding in
    // setting it is not taken for a move by hand in SyncIn.
    agent.written_ = t->position();
  }
  const glm::vec3 flat(st.velocity.x, 0.0f, st.velocity.z);
  // Below about 0.001 m/s the direction means little, so the heading is kept.
  if (agent.updateRotation && glm::dot(flat, flat) > 1e-6f) {
    const float yaw = t->eulerAngles().y;
    const float step = agent.angularSpeed * dt;
    const float to = TurnTowards(yaw, YawTowards(flat), step);
    t->SetRotation(QuatFromEuler(glm::vec3(0.0f, to, 0.0f)));
  }
}

void NavigationSystem::FixedStep(World&, double dt) {
  BuildIfDue();
  if (!crowd_) return;
  // The loops below dereference each agent without a check, so dead references must go first.
  Prune(agents_);
  for (const Ref<NavAgent>& a : agents_) {
    if (a->crowdIndex_ < 0) {
      Join(*a);
    } else {
      SyncIn(*a);
    }
    // Sent after joining or moving, so the braking speed is worked out from the agent's present
    // place, and before Update, which uses it.
    if (a->crowdIndex_ >= 0) crowd_->SetParams(a->crowdIndex_, ParamsOf(*a));
  }
  crowd_->Update(static_cast<float>(dt));
  for (const Ref<NavAgent>& a : agents_) SyncOut(*a, static_cast<float>(dt));
}

}  // namespace zv

ZV_REGISTER_SYSTEM(zv::NavigationSystem, kNavMesh);
