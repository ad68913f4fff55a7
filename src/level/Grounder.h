#pragma once
// Ground probe settings shared by characters: several rays straight down around the feet settle
// the character on the ground and, optionally, tilt it with the ground's slope.

#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/Asset.h"
#include "platform/reflect/LayerMask.h"

namespace zv {
class Transform;
}

namespace game {

class Grounder : public zv::Asset {
 public:
  bool HandleRotation = false;
  float PositionSpeed = 15;
  float RotationSpeed = 3;
  std::vector<glm::vec3> GroundCheckOffset;  // probe points in the character's own frame
  // Each probe adds its rays to DebugLines (green to a hit, red for a miss), which the desktop
  // player's debug view (F1) draws.
  bool Debuging = false;

  // Probes the ground under `character` and moves it towards the probed height. Each ray starts
  // `distance` above a probe point and reaches `distance + offset` down. False (and nothing moves)
  // when no ray hits.
  bool Grounded(zv::Transform* character, float distance, float offset,
                const zv::LayerMask& mask) const;
};

}  // namespace game
