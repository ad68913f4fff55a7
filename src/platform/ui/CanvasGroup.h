#pragma once
// CanvasGroup: fades, blocks or locks a whole UI subtree at once. Its settings apply to its own
// object and everything below it, combined with the groups further up, unless ignoreParentGroups
// cuts the chain there. Disabled groups count for nothing.

#include "platform/engine/Behaviour.h"

namespace zv {

class CanvasGroup : public Behaviour {
 public:
  // Whether the objects below take pointer hits at all (false lets hits fall through).
  bool blocksRaycasts = true;
  // Whether the buttons below respond to presses.
  bool interactable = true;
  // Whether the groups above this one are ignored.
  bool ignoreParentGroups = false;

  // Opacity of the subtree [Limits: 0 <= value <= 1]; values outside are clamped.
  [[nodiscard]] float alpha() const { return alpha_; }
  // Sets the opacity.
  void SetAlpha(float value);

  // Whether no enabled group on `object` or above it turns interaction off.
  [[nodiscard]] static bool AllowsInteraction(const GameObject& object);
  // Whether no enabled group on `object` or above it lets pointer hits fall through.
  [[nodiscard]] static bool BlocksRaycasts(const GameObject& object);
  // The product of the alphas of the enabled groups on `object` and above it.
  [[nodiscard]] static float EffectiveAlpha(const GameObject& object);

 private:
  float alpha_ = 1.0f;
};

}  // namespace zv
