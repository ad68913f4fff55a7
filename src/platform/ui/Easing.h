#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out. Every curve starts at exactly 0
// and ends at exactly 1; the Back and Elastic curves overshoot in between.

namespace zv {

// Registered as "Ease"; content names the curves as written here.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  OutElastic,
};

// The eased progress for raw progress `t` [Limits: t is clamped to 0..1].
[[nodiscard]] float ApplyEase(Ease ease, float t);

}  // namespace zv
