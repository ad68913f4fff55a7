#pragma once
// CameraBlendDefinition: how the brain moves from one virtual camera to the next: a style, a
// duration and, for the Custom style, a curve. Scene data writes it as
// { "style": "EaseInOut", "time": 2 } or { "style": "Custom", "time": 1, "curve": [[0, 0], [1, 1]]
// }.

#include <vector>

#include <glm/glm.hpp>

namespace zv {

// The shape of a blend: how much of the new camera shows at each point of the blend.
enum class CameraBlendStyle {
  Cut = 0,        // no blend: the new camera shows at once
  EaseInOut = 1,  // slow start, slow end (smoothstep)
  EaseIn = 2,     // slow start, full speed at the end
  EaseOut = 3,    // full speed at the start, slow end
  HardIn = 4,     // very slow start, fast end
  HardOut = 5,    // fast start, very slow end
  Linear = 6,     // even speed
  Custom = 7,     // the curve's points, linear between them
};

struct CameraBlendDefinition {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2.0f;  // seconds [Limits: 0 <= value]; 0 or less is a cut
  // (time 0..1, weight 0..1) points in time order, for the Custom style; an empty curve is linear.
  std::vector<glm::vec2> curve;

  // Whether the blend shows the new camera at once.
  [[nodiscard]] bool IsCut() const { return style == CameraBlendStyle::Cut || !(time > 0.0f); }
  // The new camera's weight at `progress` (0 at the start, 1 at the end; clamped).
  [[nodiscard]] float Weight(float progress) const;
};

}  // namespace zv
