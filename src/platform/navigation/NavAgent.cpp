/*
 * Connects a component's navigation settings and requests to the world's NavigationSystem.
 * Enabling adds the agent to the system and disabling removes it; in between, the path and motion
 * getters ask the system for the agent's state instead of keeping copies. The agent itself
 * remembers its destination and whether one was asked for, so these outlast a disabled spell.
 */
#include "platform/navigation/NavAgent.h"

#include <limits>

#include "platform/engine/World.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/reflect/ReadContext.h"
#include "platform/reflect/Registration.h"

namespace zv {
namespace {

// Without a navigation system the remaining distance is infinite, so a test such as remaining <=
// stoppingDistance does not take the agent for arrived.
NavCrowd::State StateOf(const NavAgent& agent) {
  if (NavigationSystem* nav = agent.world().GetSystem<NavigationSystem>()) {
    return nav->StateOf(agent);
  }
  NavCrowd::State none;
  none.remaining = std::numeric_limits<float>::infinity();
  return none;
}

}  // namespace

bool NavAgent::SetDestination(const glm::vec3& point) {
  // Stored before the active check, so a disabled agent returns false yet keeps the point, and
  // OnEnable will not replace it.
  destination_ = point;
  hasDestination_ = true;
  if (!isActiveAndEnabled()) return false;
  return NavigationSystem::Of(world()).RequestDestination(*this);
}

void NavAgent::ResetPath() {
  // Clearing the flag makes the next OnEnable start from the agent's own position; until then
  // destination_ keeps its old value.
  hasDestination_ = false;
  if (NavigationSystem* nav = world().GetSystem<NavigationSystem>()) nav->ResetPath(*this);
}

bool NavAgent::Warp(const glm::vec3& position) {
  // Unlike SetDestination, nothing is remembered here: a warp asked of an inactive agent is
  // dropped.
  if (!isActiveAndEnabled()) return false;
  return NavigationSystem::Of(world()).Warp(*this, position);
}

float NavAgent::remainingDistance() const {
  return StateOf(*this).remaining;
}

glm::vec3 NavAgent::desiredVelocity() const {
  return StateOf(*this).desiredVelocity;
}

glm::vec3 NavAgent::velocity() const {
  return StateOf(*this).velocity;
}

bool NavAgent::pathPending() const {
  return StateOf(*this).pending;
}

bool NavAgent::hasPath() const {
  return StateOf(*this).hasPath;
}

NavPathStatus NavAgent::pathStatus() const {
  return StateOf(*this).status;
}

bool NavAgent::isOnNavMesh() const {
  return StateOf(*this).onMesh;
}

// A negative crowd index means there is no crowd entry to read, so the transform's position stands
// in.
glm::vec3 NavAgent::nextPosition() const {
  return crowdIndex_ >= 0 ? StateOf(*this).position : transform()->position();
}

// Returns the first broken rule only, and an empty string when all hold. Radius and height must be
// above zero, while the other values may be zero.
std::string NavAgent::Problem() const {
  // Written so that NaN fails every test too.
  if (!(speed >= 0.0f)) return "speed must be >= 0";
  if (!(angularSpeed >= 0.0f)) return "angularSpeed must be >= 0";
  if (!(acceleration >= 0.0f)) return "acceleration must be >= 0";
  if (!(radius > 0.0f)) return "radius must be > 0";
  if (!(height > 0.0f)) return "height must be > 0";
  if (!(stoppingDistance >= 0.0f)) return "stoppingDistance must be >= 0";
  return "";
}

// Reports a bad value as a warning and leaves the field unchanged.
void NavAgent::CheckContent(ReadContext& ctx, const std::string& path) const {
  if (const std::string problem = Problem(); !problem.empty()) {
    ctx.Warning(path, "NavAgent on " + gameObject()->Path() + ": " + problem);
  }
}

void NavAgent::OnEnable() {
  // An agent with no request takes its current place as destination. This comes before AddAgent so
  // that the agent is registered with the field already set.
  if (!hasDestination_) destination_ = transform()->position();
  NavigationSystem::Of(world()).AddAgent(*this);
}

void NavAgent::OnDisable() {
  // The system is looked up with a null check, so disabling still works in a world that has none.
  if (NavigationSystem* nav = world().GetSystem<NavigationSystem>()) nav->RemoveAgent(*this);
}

// Writing the destination property runs SetDestination, so it requests a path as a direct call
// does.
ZV_REGISTER_COMPONENT(
    NavAgent, "NavAgent", field("speed", &NavAgent::speed),
    field("angularSpeed", &NavAgent::angularSpeed), field("acceleration", &NavAgent::acceleration),
    field("radius", &NavAgent::radius), field("height", &NavAgent::height),
    field("stoppingDistance", &NavAgent::stoppingDistance),
    field("isStopped", &NavAgent::isStopped), field("updatePosition", &NavAgent::updatePosition),
    field("updateRotation", &NavAgent::updateRotation),
    property("destination", &NavAgent::destination, &NavAgent::SetDestination),
    property("remainingDistance", &NavAgent::remainingDistance),
    property("desiredVelocity", &NavAgent::desiredVelocity),
    property("velocity", &NavAgent::velocity), property("pathPending", &NavAgent::pathPending),
    property("hasPath", &NavAgent::hasPath), property("pathStatus", &NavAgent::pathStatus),
    property("isOnNavMesh", &NavAgent::isOnNavMesh), operation("ResetPath", &NavAgent::ResetPath),
    content_check(&NavAgent::CheckContent));

}  // namespace zv
