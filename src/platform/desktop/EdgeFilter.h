#pragma once
// EdgeFilter: smooth edges for the 3D view without multisampling. The view is drawn into a
// picture of its own (colour and depth, one sample a pixel), then copied into the window through
// one full-screen pass that finds each pixel's edge direction from its neighbours' brightness and
// averages along it. On a software rasteriser this costs a fraction of what 4 samples a pixel
// cost (every depth test and colour write done four times, and the resolve).
//
// Explicit brackets as GlRenderer: Create once a GL context is current, Begin/End around the
// view's drawing each frame, Destroy before the context goes.

#include <string>

#include <glm/glm.hpp>

namespace zv {

class EdgeFilter {
 public:
  EdgeFilter() = default;
  EdgeFilter(const EdgeFilter&) = delete;
  EdgeFilter& operator=(const EdgeFilter&) = delete;

  // The smallest share of the window's width and height the view is drawn at.
  static constexpr float kMinScale = 0.25f;

  // The size of the view's picture for a view of `view` pixels drawn at `scale` (its share of
  // the width and height, at most 1, at least kMinScale; at least one pixel).
  [[nodiscard]] static glm::ivec2 PictureSize(const glm::ivec2& view, float scale);

  // Compiles the pass; false (and `why` set) when the context cannot.
  bool Create(std::string& why);
  void Destroy();
  // Directs drawing into the view's picture (x, y, width, height in the window: `viewport`, its
  // size times `scale`), with that picture's viewport and scissor set; false when it cannot be
  // made (the caller then draws into the window directly).
  bool Begin(const glm::ivec4& viewport, float scale = 1.0f);
  // Back to the window: draws the picture, smoothed (and stretched when it was drawn smaller),
  // into the viewport Begin was given.
  void End();

 private:
  bool Resize(const glm::ivec2& size, bool stretched);
  void FreeTarget();
  // Links the stretching pass the first time a smaller view needs it; false when it cannot be.
  bool LinkStretch();

  unsigned program_ = 0;
  unsigned vao_ = 0;
  unsigned fbo_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
  int uLast_ = -1;
  int uOrigin_ = -1;
  int uPicture_ = -1;
  unsigned stretchProgram_ = 0;
  bool stretchFailed_ = false;
  int uStretchPicture_ = -1;
  unsigned smoothFbo_ = 0;  // the smoothed picture, while the view is drawn smaller
  unsigned smoothColor_ = 0;
  glm::ivec2 size_{0};  // the view's picture
  glm::ivec4 viewport_{0};
  int window_ = 0;       // the framebuffer drawn into before Begin
  bool broken_ = false;  // the picture could not be made at this size
};

}  // namespace zv
