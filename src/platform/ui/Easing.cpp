/*
 * Turns raw tween progress into eased progress with one closed formula per curve, keeping no state
 * between calls. ApplyEase settles both ends first, so its switch only sees t strictly between 0
 * and 1. The registration at the end ties each curve to its name in content.
 */
#include "platform/ui/Easing.h"

#include <cmath>
#include <numbers>

#include "platform/reflect/Registration.h"

namespace zv {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the Back curves (about 10 %).
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness; since n = d * d, each arc meets the next at height 1. The
// second is centred on 1.5 / d, so at t = 2 / d it gives n * (0.5 / d)^2 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

// The negated comparison also sends NaN to 0.
float ApplyEase(Ease ease, float t) {
  // The ends are exact whatever the curve's arithmetic, so a finished tween lands on its target.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      // Both halves meet at 0.5; t = 0.75 gives 1 - 0.25 / 2 = 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      // InBack mirrored, 1 - InBack(1 - t), so the overshoot goes past 1 near the end.
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBack * 1.525f;
      return t < 0.5f
                 ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                 : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) /
                       2.0f;
    }
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::OutElastic:
      // At t = 1 this would give about 1.0005, so the early return is what makes the end exact.
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) +
             1.0f;
  }
  // Reached only by a value outside the enumerators, which then runs linearly.
  return t;
}

ZV_REGISTER_ENUM(Ease, "Ease", {"Linear", Ease::Linear}, {"InQuad", Ease::InQuad},
                 {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
                 {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic},
                 {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},
                 {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
                 {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack},
                 {"InOutBack", Ease::InOutBack}, {"OutBounce", Ease::OutBounce},
                 {"OutElastic", Ease::OutElastic});

}  // namespace zv
