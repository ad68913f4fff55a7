#pragma once
// NavigationSystem: the world system behind navigation. It keeps the surface in use and its
// mesh, and the crowd of agents walking on it.
//
// Each frame, before the fixed steps (ActivateScenes), and before any route query, a surface that
// was enabled, disabled or asked to rebuild since is built (see NavSurface.h). A surface enabled
// on colliders a mesh was built from before in this process (a level started again) takes that
// mesh's tile back instead of building it again. Each fixed step
// (after FixedUpdate and physics), in order:
//   1 agents not yet on the crowd join it where their object stands; agents whose object was
//     moved by hand follow it along the surface; every agent's values go to the crowd (an agent
//     that is stopped, or within its stopping distance of the end of its route, gets speed 0)
//   2 the crowd steps: routes planned, steering, avoidance, movement along the mesh
//   3 agents' objects take their new positions (and headings, with updateRotation)

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/WorldSystem.h"
#include "platform/navigation/NavCrowd.h"

namespace zv {

class NavAgent;
class NavMesh;
class NavSurface;
class World;

class NavigationSystem final : public WorldSystem {
 public:
  NavigationSystem();
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // The world's navigation (every world has one).
  [[nodiscard]] static NavigationSystem& Of(World& world);

  // The mesh in use, built first if it is due; nullptr when there is none.
  [[nodiscard]] NavMesh* mesh();
  // Moves on each time the mesh is built anew or dropped (after building what is due): a route
  // worked out on the mesh still holds while this stays the same.
  [[nodiscard]] uint64_t meshVersion();
  // The surface in use, or nullptr.
  [[nodiscard]] NavSurface* surface() const;
  // The crowd, or nullptr without a mesh.
  [[nodiscard]] NavCrowd* crowd() { return crowd_.get(); }

  void ActivateScenes(World& world) override;
  void FixedStep(World& world, double dt) override;

  // --- Used by NavSurface and NavAgent ---
  void AddSurface(NavSurface& surface);
  void RemoveSurface(NavSurface& surface);
  void Rebuild(NavSurface& surface);
  void AddAgent(NavAgent& agent);
  void RemoveAgent(NavAgent& agent);
  // The agent's crowd state (an empty one when it is not on the crowd).
  [[nodiscard]] NavCrowd::State StateOf(const NavAgent& agent) const;
  bool RequestDestination(NavAgent& agent);
  void ResetPath(NavAgent& agent);
  bool Warp(NavAgent& agent, const glm::vec3& position);

 private:
  void BuildIfDue();
  void Join(NavAgent& agent);
  void Leave(NavAgent& agent);
  void SyncIn(NavAgent& agent);
  void SyncOut(NavAgent& agent, float dt);
  [[nodiscard]] NavCrowd::Params ParamsOf(const NavAgent& agent) const;

  std::vector<Ref<NavSurface>> surfaces_;  // enable order; the last is in use
  std::vector<Ref<NavAgent>> agents_;      // enable order
  Ref<NavSurface> built_;                  // the surface the mesh was built from
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  bool due_ = false;  // the surface in use changed or asked to rebuild
  // A rebuild was asked for: it builds afresh on purpose (timing the build, checking the
  // pipeline) and never takes a kept tile, though the tile would be the same.
  bool buildAgain_ = false;
  uint64_t meshVersion_ = 0;
};

}  // namespace zv
