/*
 * Fits the reference screen into the window with one scale for both axes, then uses that scale and
 * the picture's corner to map points either way.
 */
#include "platform/desktop/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace zv {

Letterbox::Letterbox(glm::ivec2 reference, glm::ivec2 window) {
  // Returning here keeps the scale at 1, so ToReference never divides by zero.
  if (reference.x <= 0 || reference.y <= 0 || window.x <= 0 || window.y <= 0) return;
  window_ = window;
  scale_ = std::min(static_cast<float>(window.x) / reference.x,
                    static_cast<float>(window.y) / reference.y);
  // Rounded to whole pixels; the side that fits exactly stays exact.
  const int w = std::clamp(static_cast<int>(std::lround(reference.x * scale_)), 1, window.x);
  const int h = std::clamp(static_cast<int>(std::lround(reference.y * scale_)), 1, window.y);
  // Reference 1920x1080 in window 1280x1025: scale 2/3, picture 1280x720 at y 152; glViewport
  // gives 153, the odd pixel lying below.
  viewport_ = {(window.x - w) / 2, (window.y - h) / 2, w, h};
}

glm::ivec4 Letterbox::glViewport() const {
  return {viewport_.x, window_.y - viewport_.y - viewport_.w, viewport_.z, viewport_.w};
}

glm::vec2 Letterbox::ToReference(glm::vec2 windowPixel) const {
  return (windowPixel - glm::vec2(viewport_.x, viewport_.y)) / scale_;
}

glm::vec2 Letterbox::ToWindow(glm::vec2 referencePixel) const {
  return glm::vec2(viewport_.x, viewport_.y) + referencePixel * scale_;
}

}  // namespace zv
