#pragma once
// NavCrowd (internal to the navigation module): Detour's crowd over one NavMesh, by agent index.
// It plans each agent's route to its target (a quick search at once, long routes finished over
// the next updates), steers along it with turn anticipation, avoids the other agents and keeps
// every agent on the mesh.
//
// What observers read stays steady while routes are planned: an agent asked for a new target
// while a long route is still being planned keeps that plan and takes the newest target once it
// is done (a target that moves every step would otherwise restart the plan for ever), and while
// it waits it reports the route it walks on as it last stood (has a path, complete or partial).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/NavPathStatus.h"

class dtCrowd;
struct dtCrowdAgent;

namespace zv {

class NavMesh;

class NavCrowd {
 public:
  // The most agents at once.
  static constexpr int kMaxAgents = 128;

  // What an agent is made of; speeds in metres and seconds.
  struct Params {
    float radius = 0.5f;
    float height = 2.0f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
  };

  // An agent's state as of the last update (and requests since).
  struct State {
    glm::vec3 position{0.0f};
    glm::vec3 desiredVelocity{0.0f};  // along the route, after avoiding the other agents
    glm::vec3 velocity{0.0f};
    bool onMesh = false;
    bool pending = false;  // a route is being planned
    bool hasPath = false;  // a route is there to follow
    NavPathStatus status = NavPathStatus::Invalid;
    float remaining = 0.0f;  // metres along the route to its end; infinity without a route
  };

  NavCrowd(NavMesh& mesh, float maxAgentRadius);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // A new agent at `position` (snapped to the mesh when it is near), or -1 when the crowd is full.
  int Add(const glm::vec3& position, const Params& params);
  void Remove(int index);
  void SetParams(int index, const Params& params);
  // Plans a route to `target`; false (and no route) when the target is off the mesh.
  bool RequestTarget(int index, const glm::vec3& target);
  // Drops the route; the agent slows to a stop.
  void ResetTarget(int index);
  // Moves the agent along the mesh surface to `position` (a small move: a body it follows).
  void MoveTo(int index, const glm::vec3& position);
  // Steps every agent by `dt` seconds and measures what is left of their routes.
  void Update(float dt);
  [[nodiscard]] State Read(int index) const;

  [[nodiscard]] dtCrowd& detourCrowd() { return *crowd_; }

 private:
  [[nodiscard]] float MeasureRemaining(int index) const;
  // Sends `target` (on polygon `ref`, snapped to `nearest`) to the crowd.
  bool Request(int index, uint64_t ref, const glm::vec3& nearest);
  // Whether the crowd is planning the agent's route over several updates.
  [[nodiscard]] bool PlanningLongRoute(int index) const;
  // The status of the route the agent walks on, from the crowd's state alone.
  [[nodiscard]] NavPathStatus StatusNow(int index) const;
  // Where a route from the agent toward `target` (on polygon `ref`) can get to, and whether that
  // falls short of it.
  [[nodiscard]] bool ReachableEnd(int index, uint64_t ref, glm::vec3& end, uint64_t& endRef) const;

  NavMesh& mesh_;
  dtCrowd* crowd_;
  std::vector<float> remaining_;  // by agent index, as of the last update
  std::vector<char> partial_;     // by agent index: its target cannot be reached
  // By agent index: the status and whether it had a route, as they last stood when no route was
  // being planned; reported while one is.
  std::vector<NavPathStatus> settled_;
  std::vector<char> settledPath_;
  // By agent index: a target asked for while a long route was being planned, taken when it is.
  std::vector<char> deferred_;
  std::vector<glm::vec3> deferredTarget_;
  std::vector<dtCrowdAgent*> active_;  // Update's list of the agents in the crowd
  bool joined_ = false;                // an agent has been added since the crowd was made
};

}  // namespace zv
