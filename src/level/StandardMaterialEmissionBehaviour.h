#pragma once
// One glow clip's values while a cut-scene runs: which of the renderer's materials glows and in
// what emission colour.

#include <glm/glm.hpp>

#include "platform/sequencer/ClipBehaviour.h"

namespace game {

struct StandardMaterialEmissionBehaviour : zv::ClipBehaviour {
  int materialIndex = 0;             // which of the renderer's materials glows
  glm::vec4 color{0.0f};             // emission colour at full weight
  bool materialIndicesMatch = true;  // cleared when the track's clips name different materials
};

}  // namespace game
