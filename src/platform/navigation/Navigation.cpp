/*
 * Forwards static queries to the mesh of the current world, looked up afresh on each call. A
 * missing world, system or mesh gives an empty answer instead of an error.
 */
#include "platform/navigation/Navigation.h"

#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"

namespace zv {
namespace {

NavigationSystem* CurrentSystem() {
  World* world = World::TryCurrent();
  return world ? world->GetSystem<NavigationSystem>() : nullptr;
}

NavMesh* CurrentMesh() {
  NavigationSystem* nav = CurrentSystem();
  return nav ? nav->mesh() : nullptr;
}

}  // namespace

bool Navigation::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) {
  NavMesh* mesh = CurrentMesh();
  if (!mesh) {
    // The caller may reuse a path, so corners of an earlier route must not survive a failed query.
    path.ClearCorners();
    return false;
  }
  return mesh->CalculatePath(from, to, path);
}

uint64_t Navigation::MeshVersion() {
  NavigationSystem* nav = CurrentSystem();
  return nav ? nav->meshVersion() : 0;
}

std::optional<glm::vec3> Navigation::SamplePosition(const glm::vec3& point) {
  NavMesh* mesh = CurrentMesh();
  if (!mesh) return std::nullopt;
  return mesh->SamplePosition(point);
}

}  // namespace zv
