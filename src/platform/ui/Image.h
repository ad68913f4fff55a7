#pragma once
// Image: a tinted picture on a UI object, optionally filled only in part (progress bars, timers).

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/ui/Sprite.h"

namespace zv {

class Image : public Behaviour {
 public:
  // Tint [r, g, b, a], each 0..1; fades change the alpha.
  glm::vec4 color{1.0f};
  // The picture; none draws a plain rectangle of `color`.
  Sprite sprite;
  // Whether the image takes pointer hits (and so hides what lies below it).
  bool raycastTarget = true;

  // How much of the image shows [Limits: 0 <= value <= 1]; values outside are clamped.
  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  // Sets how much shows.
  void SetFillAmount(float value);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace zv
