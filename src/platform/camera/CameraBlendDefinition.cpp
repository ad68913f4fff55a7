/*
 * Maps a blend's progress to the new camera's weight with a polynomial per style, or with the
 * curve's points for Custom.
 */
#include "platform/camera/CameraBlendDefinition.h"

#include <algorithm>

#include "platform/reflect/Registration.h"

namespace zv {
namespace {

// Piecewise linear through the points, flat before the first and after the last.
float EvaluateCurve(const std::vector<glm::vec2>& curve, float t) {
  if (curve.empty()) return t;
  if (t <= curve.front().x) return curve.front().y;
  for (size_t i = 1; i < curve.size(); ++i) {
    const glm::vec2 a = curve[i - 1];
    const glm::vec2 b = curve[i];
    // For points (0, 0), (0.5, 0.8), (1, 1), t = 0.75 falls in the second segment: 0.8 + 0.2 *
    // 0.25 / 0.5 = 0.9.
    if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
  }
  return curve.back().y;
}

}  // namespace

float CameraBlendDefinition::Weight(float progress) const {
  // A cut, including time <= 0 under any style, has full weight even at progress 0.
  if (IsCut()) return 1.0f;
  const float t = std::clamp(progress, 0.0f, 1.0f);
  const float u = 1.0f - t;
  switch (style) {
    case CameraBlendStyle::EaseInOut:
      return t * t * (3.0f - 2.0f * t);
    case CameraBlendStyle::EaseIn:  // speed 0 at the start, 1 at the end
      return t * t * (2.0f - t);
    case CameraBlendStyle::EaseOut:
      // EaseIn mirrored in both time and weight: at t = 0.5 EaseIn gives 0.375 and this gives
      // 0.625.
      return 1.0f - u * u * (2.0f - u);
    case CameraBlendStyle::HardIn:
      return t * t * t;
    case CameraBlendStyle::HardOut:
      return 1.0f - u * u * u;
    case CameraBlendStyle::Linear:
      return t;
    case CameraBlendStyle::Custom:
      // The curve's weights are returned unclamped, so points outside 0..1 pass through.
      return EvaluateCurve(curve, t);
    case CameraBlendStyle::Cut:
      break;
  }
  // Cut has already returned above; this also covers a value outside the enum.
  return 1.0f;
}

ZV_REGISTER_ENUM(CameraBlendStyle, "CameraBlendStyle", {"Cut", CameraBlendStyle::Cut},
                 {"EaseInOut", CameraBlendStyle::EaseInOut}, {"EaseIn", CameraBlendStyle::EaseIn},
                 {"EaseOut", CameraBlendStyle::EaseOut}, {"HardIn", CameraBlendStyle::HardIn},
                 {"HardOut", CameraBlendStyle::HardOut}, {"Linear", CameraBlendStyle::Linear},
                 {"Custom", CameraBlendStyle::Custom});

ZV_REGISTER_RECORD(CameraBlendDefinition, "CameraBlendDefinition",
                   field("style", &CameraBlendDefinition::style),
                   field("time", &CameraBlendDefinition::time),
                   field("curve", &CameraBlendDefinition::curve));

}  // namespace zv
