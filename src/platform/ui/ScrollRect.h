#pragma once
// ScrollRect: a viewport (its own object's rect) over a taller content object. The vertical
// position runs from 1 (content's top edge at the viewport's top) to 0 (bottom edge at the
// viewport's bottom) and moves the content's rect; content no taller than the viewport stays put.

#include "platform/engine/Behaviour.h"

namespace zv {

class ScrollRect : public Behaviour {
 public:
  // The object that scrolls, usually a child of this one.
  Ref<Transform> content;

  // The vertical scroll position [Limits: 0 <= value <= 1]; values outside are clamped.
  [[nodiscard]] float verticalNormalizedPosition() const { return vertical_; }
  // Scrolls to `value` and moves the content.
  void SetVerticalNormalizedPosition(float value);
  // Scrolls to the top (1).
  void ScrollToTop() { SetVerticalNormalizedPosition(1.0f); }
  // Scrolls to the bottom (0).
  void ScrollToBottom() { SetVerticalNormalizedPosition(0.0f); }

  // Moves the content to the position read from content.
  void OnEnable() override;

 private:
  // Moves the content's rect to the current position.
  void Apply();

  float vertical_ = 1.0f;
};

}  // namespace zv
