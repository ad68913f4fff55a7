#pragma once
// Light: a light source on its object. Directional lights shine down the object's forward (+z)
// axis from infinitely far; point lights from the object's position out to `range` metres; spot
// lights down +z within `spotAngle` degrees. Headless, nothing is lit; the values are kept for the
// desktop player and for cut-scene tracks to change.

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"

namespace zv {

enum class LightType { Directional = 0, Point = 1, Spot = 2 };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  // Colour of the light (alpha unused).
  glm::vec4 color{1.0f};
  // Brightness multiplier [Limits: value >= 0].
  float intensity = 1.0f;
  // Reach of point and spot lights in metres [Limits: value > 0].
  float range = 10.0f;
  // Full cone angle of spot lights in degrees [Limits: 0 < value < 180].
  float spotAngle = 30.0f;
};

}  // namespace zv
