#pragma once
// The guidance line: after every frame, a textured ribbon on the floor from the teacher's feet
// along the navigation mesh to the active PathTarget, around desks and walls. One per level
// scene. The route is computed anew every frame in which she, the target or the mesh moved, so
// the line shortens as she walks; when no route is found (she or the target off the mesh) the
// line keeps its last points. A target off the
// mesh, or a level without a mesh, is one warning for the level author (per target it is found
// for), as no line can ever lead there.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/navigation/NavPath.h"
#include "platform/render/LineTextureMode.h"
#include "platform/render/Material.h"

namespace zv {
class LineRenderer;
}

namespace game {

class PathTarget;

class PathManager : public zv::Behaviour {
 public:
  // The registered manager; when none is, the first in the loaded scenes (then registered).
  [[nodiscard]] static zv::Ref<PathManager> Instance();

  zv::Ref<zv::LineRenderer> m_PathLine;              // the line, made by InitPath
  std::shared_ptr<const zv::Material> pathMaterial;  // the line's texture
  zv::LineTextureMode textreMode = zv::LineTextureMode::Stretch;
  zv::Ref<zv::Transform> m_PlayerNode;  // the player's root, refreshed every frame
  float pathOffset = 0;                 // metres added to every point's height
  float pathWidth = 0;                  // metres, at both ends
  std::vector<glm::vec3> corners;       // the current route's corners, raised by pathOffset
  zv::NavPath path;                     // the last route computed
  std::vector<zv::Ref<PathTarget>> pathtargets;  // the active targets of the last search
  bool show = true;                              // whether the line is shown

  // Makes the "PathLine" object with the line lying flat on the floor, in pathMaterial.
  void InitPath();
  // Routes from `source` to `destination` and redraws the line.
  void SetPath(zv::Transform* source, zv::Transform* destination);
  // Routes from the player to the first active target.
  void FindPath();
  // Shows the line if it was hidden, hides it if it was shown.
  void ShowPathToggle();
  // Shows or hides the line.
  void ShowPath(bool state);
  // Hides the line when `state` is true, shows it when false.
  void ShowPathToggle_(bool state);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  // Says once per destination why no route leads to it, when the fault is the content's.
  void WarnNoRoute(zv::Transform* destination);

  // What the last route was worked out from: its ends (compared bit for bit) and the mesh.
  struct RouteEnds {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    uint64_t mesh = 0;
  };
  [[nodiscard]] static bool Same(const RouteEnds& a, const RouteEnds& b);

  static zv::Ref<PathManager> instance_;
  std::vector<PathTarget*> found_;    // FindPath's search, kept for its storage
  zv::Ref<zv::Transform> warnedFor_;  // the destination last warned of
  std::optional<RouteEnds> routed_;   // what `path` was worked out from
  bool routeFound_ = false;           // whether that found a route
};

}  // namespace game
