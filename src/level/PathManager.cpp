/*
 * Each LateUpdate applies the show flag to the line's object, then FindPath gathers the active
 * targets and passes the first to SetPath, which searches for a route only if its inputs changed
 * and writes the corners to the line renderer. `routed_`, `path` and `routeFound_` belong
 * together: they hold the inputs and outcome of the last search, a failed one included.
 */
#include "level/PathManager.h"

#include <array>
#include <bit>
#include <cstdint>

#include "core/GameManager.h"
#include "core/InstanceLookup.h"
#include "level/PathTarget.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/reflect/Registration.h"
#include "platform/render/LineRenderer.h"

namespace game {

zv::Ref<PathManager> PathManager::instance_;

zv::Ref<PathManager> PathManager::Instance() {
  return StoredOrFound(instance_);
}

void PathManager::Awake() {
  StoreIfNone(instance_, this);
  InitPath();
}

void PathManager::InitPath() {
  zv::GameObject* object = world().CreateGameObject("PathLine", gameObject()->scene());
  auto* line = object->AddComponent<zv::LineRenderer>();
  line->material = pathMaterial;
  line->textureMode = textreMode;
  // The ribbon faces its object's forward; turned about the world's x axis that points down, so
  // the ribbon lies flat on the floor.
  line->alignment = zv::LineAlignment::TransformZ;
  object->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  line->castShadows = false;
  line->receiveShadows = false;
  m_PathLine = line;
}

void PathManager::LateUpdate() {
  // Hiding only deactivates the line's object; FindPath still runs, so the route is current when
  // the line is shown again.
  if (m_PathLine) m_PathLine->gameObject()->SetActive(show);
  FindPath();
}

void PathManager::FindPath() {
  zv::Ref<GameManager> game = GameManager::Instance();
  m_PlayerNode = game && game->Player ? game->Player->transform() : nullptr;
  // Without a player the target list and the line's points keep their last values.
  if (!m_PlayerNode) return;
  pathtargets.clear();
  world().FindObjectsOfType(found_);
  for (PathTarget* t : found_) {
    if (t->isActiveAndEnabled()) pathtargets.emplace_back(t);
  }
  // With no active target the line keeps its old points; with several, the first in search order
  // is used.
  if (!pathtargets.empty()) SetPath(m_PlayerNode.Get(), pathtargets.front()->transform());
}

namespace {

// Comparing bits rather than floats makes a NaN equal to itself, so it cannot force a search every
// frame; 0.0 and -0.0 count as different, which merely causes another search.
bool SameBits(const glm::vec3& a, const glm::vec3& b) {
  using Bits = std::array<std::uint32_t, 3>;
  return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

}  // namespace

bool PathManager::Same(const RouteEnds& a, const RouteEnds& b) {
  return a.mesh == b.mesh && SameBits(a.from, b.from) && SameBits(a.to, b.to);
}

void PathManager::SetPath(zv::Transform* source, zv::Transform* destination) {
  // The line is dereferenced below, so it is made again if the reference has become empty.
  if (!m_PathLine) InitPath();
  const RouteEnds ends{source->position(), destination->position(), zv::Navigation::MeshVersion()};
  // The same ends on the same mesh give the same route: the search runs when one of them moved.
  if (!routed_ || !Same(*routed_, ends)) {
    path.ClearCorners();  // keeps the corners' storage for the next frame
    routeFound_ = zv::Navigation::CalculatePath(ends.from, ends.to, path);
    // Stored after a failure too, so a route that was not found is not searched for again until an
    // end or the mesh changes.
    routed_ = ends;
  }
  if (routeFound_) {
    // Starts from the unraised corners each time, so the offset does not pile up: a corner at
    // height 0 with an offset of 0.1 stays at 0.1 frame after frame.
    corners = path.corners;
    for (glm::vec3& c : corners) c.y += pathOffset;
  } else {
    WarnNoRoute(destination);
  }
  // Without a route the last corners stay as they were: already raised.
  m_PathLine->startWidth = pathWidth;
  m_PathLine->endWidth = pathWidth;
  m_PathLine->useWorldSpace = true;
  m_PathLine->positions = corners;
}

void PathManager::WarnNoRoute(zv::Transform* destination) {
  // The teacher off the mesh (in a jump, in a cut-scene) is passing; a target off it is not.
  if (warnedFor_.Get() == destination) return;
  const bool noMesh = !zv::NavigationSystem::Of(world()).mesh();
  // The target itself is on the mesh, so the cause lies elsewhere and nothing is logged.
  if (!noMesh && zv::Navigation::SamplePosition(destination->position())) return;
  warnedFor_ = destination;
  const std::string target = "\"" + destination->gameObject()->Path() + "\"";
  zv::log::Warning(noMesh
                       ? "PathManager: no navigation mesh, so no guidance line leads to " + target
                       : "PathManager: the target " + target +
                             " is off the navigation mesh, so no guidance line leads to it");
}

void PathManager::ShowPathToggle() {
  show = !show;
}

void PathManager::ShowPath(bool state) {
  show = state;
}

// The inverse of ShowPath: the result depends on `state` alone, not on whether the line was shown
// before.
void PathManager::ShowPathToggle_(bool state) {
  show = !state;
}

ZV_REGISTER_COMPONENT(PathManager, "PathManager", field("m_PathLine", &PathManager::m_PathLine),
                      field("pathMaterial", &PathManager::pathMaterial),
                      field("textreMode", &PathManager::textreMode),
                      field("m_PlayerNode", &PathManager::m_PlayerNode),
                      field("pathOffset", &PathManager::pathOffset),
                      field("pathWidth", &PathManager::pathWidth),
                      field("corners", &PathManager::corners),
                      field("pathtargets", &PathManager::pathtargets),
                      field("show", &PathManager::show),
                      operation("InitPath", &PathManager::InitPath),
                      operation("FindPath", &PathManager::FindPath),
                      operation("ShowPathToggle", &PathManager::ShowPathToggle),
                      operation("ShowPath", &PathManager::ShowPath),
                      operation("ShowPathToggle_", &PathManager::ShowPathToggle_));

}  // namespace game
