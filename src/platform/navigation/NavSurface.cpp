/*
 * Connects a scene component to the world's NavigationSystem, which does the building and owns the
 * mesh. Enabling and disabling only add or remove the surface there, and its state is read back
 * from the system rather than stored here.
 */
#include "platform/navigation/NavSurface.h"

#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/reflect/ReadContext.h"
#include "platform/reflect/Registration.h"

namespace zv {

NavBuildSettings NavSurface::settings() const {
  return {agentRadius, agentHeight, maxSlope, stepHeight};
}

bool NavSurface::isBuilt() const {
  NavigationSystem* nav = world().GetSystem<NavigationSystem>();
  // The surface is compared first, so asking a surface that is not in use never sets off a build;
  // mesh() builds when one is due.
  return nav && nav->surface() == this && nav->mesh();
}

int NavSurface::polygonCount() const {
  return isBuilt() ? world().GetSystem<NavigationSystem>()->mesh()->polygonCount() : 0;
}

void NavSurface::Rebuild() {
  // Only marks the build as due; it runs at the next mesh query or step.
  NavigationSystem::Of(world()).Rebuild(*this);
}

void NavSurface::CheckContent(ReadContext& ctx, const std::string& path) const {
  const std::string where = "NavSurface on " + gameObject()->Path() + ": ";
  if (const std::string problem = settings().Problem(); !problem.empty()) {
    ctx.Warning(path, where + problem + "; no navigation mesh can be built");
  }
  if (layers.bits == 0) {
    ctx.Warning(path,
                where + "no layers, so no collider to walk on; no navigation mesh can be built");
  }
}

void NavSurface::OnEnable() {
  NavigationSystem::Of(world()).AddSurface(*this);
}

void NavSurface::OnDisable() {
  // Unlike Of, this tolerates a world without a navigation system, and then there is nothing to
  // remove.
  if (NavigationSystem* nav = world().GetSystem<NavigationSystem>()) nav->RemoveSurface(*this);
}

ZV_REGISTER_COMPONENT(
    NavSurface, "NavSurface", field("layers", &NavSurface::layers),
    field("agentRadius", &NavSurface::agentRadius), field("agentHeight", &NavSurface::agentHeight),
    field("maxSlope", &NavSurface::maxSlope), field("stepHeight", &NavSurface::stepHeight),
    property("isBuilt", &NavSurface::isBuilt), property("polygonCount", &NavSurface::polygonCount),
    operation("Rebuild", &NavSurface::Rebuild), content_check(&NavSurface::CheckContent));

}  // namespace zv
