#pragma once
// ParticleShapes: what a particle system's recent emits look like at a moment, as small pieces of
// primitive meshes the desktop player draws blended. Device-free, so the shapes can be checked
// without a window.
//
// Each look has its own life and motion:
//  - Puff (dust): pale balls drifting up and out, growing and fading within a second;
//  - Mark (footprints): a shoe print lying flat on the ground where the emit put it (the emit's
//    -z is the ground's normal, its +y the way the foot pointed): a sole and a heel, dark and
//    see-through, that stay a few seconds and then fade;
//  - Drops (splashes): droplets thrown up and out that fall back under gravity, over a flat ring
//    that widens on the water and fades.
// Emits from the future (a clock that went back) or older than the look's life show nothing.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/ParticleSystem.h"

namespace zv {

class ParticleShapes {
 public:
  // One piece to draw.
  struct Piece {
    std::string_view mesh;  // a primitive mesh
    glm::mat4 model{1.0f};  // world matrix
    glm::vec4 color{1.0f};  // not linear: as authored colours are
  };

  // How long a look shows after its emit, in game seconds.
  [[nodiscard]] static double Life(ParticleLook look);
  // The pieces of every recent emit of `system` at game time `now`, scaled by `size` (the
  // system's world scale).
  [[nodiscard]] static std::vector<Piece> Pieces(const ParticleSystem& system, double now,
                                                 float size = 1.0f);
  // The pieces of one emit `age` seconds after it happened.
  static void AddEmit(ParticleLook look, const ParticleSystem::EmitRecord& emit, double age,
                      float size, std::vector<Piece>& out);
};

}  // namespace zv
