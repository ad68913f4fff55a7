#pragma once
// Letterbox: where the reference screen (project.json's screen size) sits in a window of another
// size. The picture keeps the reference aspect, as large as fits and centred, with bars on the
// sides or above and below. Maps window pixels to reference pixels for the pointer and reference
// pixels to window pixels for the UI.
//
// Window pixels here are the drawable's pixels, origin at the top left and y down; GL's viewport
// (origin at the bottom left) comes from glViewport().

#include <glm/glm.hpp>

namespace zv {

class Letterbox {
 public:
  // A letterbox of a `reference` screen in a `window` of drawable pixels [Limits: sides > 0;
  // anything else gives the identity over a 1x1 picture].
  Letterbox(glm::ivec2 reference, glm::ivec2 window);

  // The picture in window pixels [x, y, width, height], top-left origin.
  [[nodiscard]] glm::ivec4 viewport() const { return viewport_; }
  // The same rect as glViewport takes it (origin at the bottom left).
  [[nodiscard]] glm::ivec4 glViewport() const;
  // Window pixels per reference pixel.
  [[nodiscard]] float scale() const { return scale_; }
  // A window pixel as a reference pixel (outside the picture it lies off the reference screen).
  [[nodiscard]] glm::vec2 ToReference(glm::vec2 windowPixel) const;
  // A reference pixel as a window pixel.
  [[nodiscard]] glm::vec2 ToWindow(glm::vec2 referencePixel) const;

 private:
  glm::ivec2 window_{1};
  glm::ivec4 viewport_{0, 0, 1, 1};
  float scale_ = 1.0f;
};

}  // namespace zv
